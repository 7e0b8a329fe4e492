#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Component.h"

namespace {

std::vector<std::string> calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag(std::move(tag)) {}
    std::string tag;

protected:
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override { calls.push_back(tag + (paused ? ".Pause" : ".Resume")); }
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override { calls.clear(); }
};

TEST_F(LifecycleTest, CallsArriveInEngineOrder) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    run.RunFrames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
    calls.clear();
    engine.SetApplicationPause(true);
    engine.SetApplicationPause(false);
    GameObject::Destroy(o);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Pause", "a.Resume"}));
    run.RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Pause", "a.Resume", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Recorder>("c");
    run.RunFrames(1);
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(calls.back(), "c.OnDisable");
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Recorder>("c");
    run.RunFrames(1);
    GameObject::Destroy(parent);
    GameObject::Destroy(child);  // destroyed twice over: once with its parent is enough
    EXPECT_NE(GameObject::FindInScene("child"), nullptr);
    calls.clear();
    run.RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(GameObject::FindInScene("parent"), nullptr);
    EXPECT_EQ(engine.componentCount(), 0u);
}

TEST_F(LifecycleTest, FindsByNameAndPathAndKeepsSiblingOrder) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root);
    GameObject* b = GameObject::Create("b", root);
    GameObject* deep = GameObject::Create("deep", a);
    EXPECT_EQ(root->Find("a/deep"), deep);
    EXPECT_EQ(root->Find("deep"), deep);
    EXPECT_EQ(root->Find("b/deep"), nullptr);
    b->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    deep->SetParent(b);
    EXPECT_EQ(b->childCount(), 1);
    EXPECT_EQ(a->childCount(), 0);
}

TEST_F(LifecycleTest, WorldPositionFollowsTheParentChain) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform.localPosition = {10, 0};
    parent->transform.localScale = {2, 2, 1};
    parent->transform.localEulerAngles.z = 90;
    GameObject* child = GameObject::Create("child", parent);
    child->transform.localPosition = {1, 0};
    Vector3 world = child->transform.position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.y, 2, 1e-4);
    child->transform.SetPosition({0, 0});
    EXPECT_NEAR(child->transform.position().x, 0, 1e-4);
    EXPECT_NEAR(child->transform.position().y, 0, 1e-4);
}

}  // namespace

namespace {

class SwitchesItselfOff : public Component {
protected:
    void OnEnable() override { gameObject->SetActive(false); }
};

TEST_F(LifecycleTest, ObjectSwitchedOffFromOnEnableLeavesItsChildrenAsleep) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    parent->AddComponent<SwitchesItselfOff>();
    GameObject::Create("child", parent)->AddComponent<Recorder>("c");
    parent->SetActive(true);
    EXPECT_FALSE(parent->activeSelf());
    EXPECT_TRUE(calls.empty());
}

}  // namespace
