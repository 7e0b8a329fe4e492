#include "EngineFixture.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/ListView.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "utils/Utils.h"

namespace {

class WidgetTest : public EngineTest {
protected:
    GameObject* canvas = MakeCanvas();

    static GameObject* MakeCanvas() {
        GameObject* c = GameObject::Create("Canvas");
        c->AddComponent<Canvas>();
        c->AddComponent<RectTransform>()->Stretch();
        return c;
    }
    // The position is the element's centre, measured from the parent's corner at {0, 0}: {500,
    // 500} with size {200, 100} covers x 400 to 600 and y 450 to 550.
    GameObject* Element(const char* name, GameObject* parent, Vector2 at, Vector2 size) {
        GameObject* o = GameObject::Create(name, parent);
        o->AddComponent<RectTransform>()->Anchor({0, 0}, at, size);
        o->AddComponent<Image>();
        return o;
    }
    // The listener keeps a reference to the counter, so the counter must outlive the taps on the
    // button.
    Button* MakeButton(const char* name, Vector2 at, int& clicks) {
        GameObject* o = Element(name, canvas, at, {200, 100});
        auto* b = o->AddComponent<Button>();
        b->AddListener([&clicks] { ++clicks; });
        return b;
    }
};

TEST_F(WidgetTest, ClickReachesTheTopmostButtonOnly) {
    int below = 0, above = 0;
    MakeButton("below", {500, 500}, below);
    MakeButton("above", {550, 500}, above);  // made later, so drawn over the first
    EventSystem::Tap({520, 500});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    // Only the first button reaches here: it covers x 400 to 600, the second 450 to 650.
    EventSystem::Tap({420, 500});
    EXPECT_EQ(below, 1);
    EventSystem::PointerMove({5, 5});
    EXPECT_FALSE(Pellic::Utils::Utils::IsPointerOverObject());
    EventSystem::PointerMove({500, 500});
    EXPECT_TRUE(Pellic::Utils::Utils::IsPointerOverObject());
}

TEST_F(WidgetTest, DisabledOrHiddenButtonsIgnoreTaps) {
    int clicks = 0;
    Button* b = MakeButton("b", {500, 500}, clicks);
    b->SetInteractable(false);
    EventSystem::Tap({500, 500});
    EXPECT_EQ(clicks, 0);
    // Each obstacle is lifted before the next is set, so each tap meets just one reason to be
    // ignored.
    b->SetInteractable(true);
    b->gameObject->SetActive(false);
    EventSystem::Tap({500, 500});
    EXPECT_EQ(clicks, 0);
    b->gameObject->SetActive(true);
    b->gameObject->layer = "Ignore Raycast";
    EventSystem::Tap({500, 500});
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTest, PressedButtonShrinksAndRecovers) {
    int clicks = 0;
    Button* b = MakeButton("b", {500, 500}, clicks);
    EventSystem::PointerDown({500, 500});
    EXPECT_LT(b->transform().localScale.x, 1);
    EventSystem::PointerUp({500, 500});
    EXPECT_FLOAT_EQ(b->transform().localScale.x, 1);
    EXPECT_EQ(clicks, 1);
}

// Under a mask, what lies a page away (the strip's pages out of view) is not drawn at all, so it
// makes no pictures; what overhangs the mask's edge by less than its own size still is.
TEST_F(WidgetTest, AMaskLeavesOutWhatLiesFarOutsideIt) {
    GameObject* view = Element("view", canvas, {540, 960}, {1080, 1000});
    view->AddComponent<RectMask2D>();
    struct Case {
        const char* name;
        Vector2 at;
        bool drawn;
    } cases[] = {
        {"inside", {540, 960}, true},
        {"overhanging", {-140, 960}, true},  // 200 wide, its right edge 40 short of the mask's left
        {"a page to the left", {-540, 960}, false},
        {"a page to the right", {1620, 960}, false},
        {"far below", {540, -600}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Image* image = Element(cases[i].name, view, cases[i].at, {200, 100})->GetComponent<Image>();
        image->color = Color{1, 1, static_cast<float>(i) / 8, 1};
    }
    DrawList list = BuildDrawList();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const float mark = static_cast<float>(i) / 8;
        const bool drawn = std::any_of(list.begin(), list.end(), [&](const DrawCommand& c) {
            return c.tint.r == 1 && c.tint.g == 1 && c.tint.b == mark;
        });
        EXPECT_EQ(drawn, cases[i].drawn) << cases[i].name;
    }
}

// A text is drawn as big on the canvas in every window, from a picture of the window's size: the
// default 540 x 960 window shows the 1080-wide canvas at half size, and keeps half as wide lines.
TEST_F(WidgetTest, TextLinesArePicturesOfTheWindowsSize) {
    GameObject* label = Element("label", canvas, {540, 960}, {800, 200});
    label->GetComponent<Image>()->SetEnabled(false);
    auto* text = label->AddComponent<Text>();
    text->text = "Level";
    text->fontSize = 80;
    text->bestFit = false;
    auto line = [] {
        for (const DrawCommand& c : BuildDrawList())
            if (c.picture) return c;
        return DrawCommand{};
    };
    const DrawCommand full = line();
    ASSERT_TRUE(full.picture);
    Screen::Fit(540, 960);
    const DrawCommand half = line();
    ASSERT_TRUE(half.picture);
    EXPECT_EQ(half.picture->width, full.picture->width / 2);
    EXPECT_EQ(half.picture->height, full.picture->height / 2);
    EXPECT_EQ(half.dst, full.dst);
}

// Lines break between words, and between any two Japanese or Chinese characters except where
// punctuation would start a line or an opening bracket end one. The blank renderer writes every
// letter half its size wide: at size 20, a letter is 10 pixels.
TEST_F(WidgetTest, LinesBreakAtWordsAndBetweenJapaneseOrChineseCharacters) {
    struct Case {
        const char* text;
        float width;
        std::vector<int> letters;  // of each line, the spaces counted
    } cases[] = {
        {"Hello world again", 110, {11, 5}},
        {"タイルを3枚タップしよう。", 60, {6, 5, 2}},  // no line starts with "。", "ッ" stays with "タ"
        {"「はい」と言う", 30, {2, 3, 2}},              // "「" ends no line, "」" starts none
        {"清空棋盘 · 剩1块", 50, {4, 5}},
        {"Quorlinを楽しんで", 80, {8, 4}},
    };
    for (const Case& c : cases) {
        Text text;
        text.text = c.text;
        text.fontSize = 20;
        text.bestFit = false;
        Text::Layout layout = text.Arrange(c.width, 1000);
        std::vector<int> letters;
        for (const auto& line : layout.lines)
            letters.push_back(static_cast<int>(std::lround(line->width * layout.canvasPerPixel / 10)));
        EXPECT_EQ(letters, c.letters) << c.text;
        EXPECT_TRUE(layout.fits) << c.text;
    }
    Text word;
    word.text = "Unbreakable";
    word.fontSize = 20;
    word.bestFit = true;
    EXPECT_FALSE(word.Arrange(30, 1000).fits);  // a word wider than the box, even at the smallest size
}

class ListTest : public WidgetTest {
protected:
    ListView* list = nullptr;
    ScrollRect* scroll = nullptr;
    int made = 0;
    void SetUp() override {
        GameObject* view = Element("view", canvas, {540, 960}, {1000, 1000});
        view->AddComponent<RectMask2D>();
        GameObject* content = GameObject::Create("content", view);
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content->AddComponent<RectTransform>();
        list = view->AddComponent<ListView>();
        list->itemHeight = 200;
        // The counter rises on each call of the template, which tells new rows from reused ones.
        list->templates["Row"] = Prefab{"Row", [this](GameObject* parent) {
                                            ++made;
                                            GameObject* row = GameObject::Create("Row", parent);
                                            row->AddComponent<RectTransform>();
                                            return row;
                                        }};
        // 100 rows of 200 make 20000 of content; less the 1000 in view, it can scroll by 19000.
        list->Init(100, [](ListView& l, int) { return l.NewItem("Row"); });
    }
};

TEST_F(ListTest, BuildsOnlyTheRowsInViewAndReusesThem) {
    run.RunFrames(1);
    EXPECT_EQ(list->shownItems().size(), 6u);  // 1000 px of view, rows of 200 px, one cut at the edge
    EXPECT_LE(made, 6);
    list->MoveToIndex(50);
    run.RunFrames(1);
    EXPECT_EQ(list->shownItems().begin()->first, 50);
    EXPECT_LE(made, 6);  // the rows were reused, not made again
    list->MoveToIndex(99);
    EXPECT_EQ(list->shownItems().rbegin()->first, 99);
}

// A covered head (a top bar) and foot (a button): the first row opens below the head, a row
// scrolled to sits just below it, and the last one can rise above the foot.
TEST_F(ListTest, TheFirstAndLastRowsScrollOutFromUnderWhatCoversTheView) {
    list->topSpace = 150;
    list->bottomSpace = 250;
    list->SetItemCount(100);
    list->MoveToIndex(0);
    run.RunFrames(1);
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(list->shownItems().at(0)->GetComponent<RectTransform>()->anchoredPosition.y, -150);
    list->MoveToIndex(50);
    // The head's 150 cancels out: row 50 starts at 150 + 10000 in the content, so an offset of
    // 10000 leaves it 150 below the view's top, with the last 150 of row 49 above it.
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 50 * 200);
    EXPECT_EQ(list->shownItems().begin()->first, 49);  // the row above still shows under the head
    list->MoveToIndex(99);
    // The content is 20400 high, so the offset stops at 19400, short of the 19800 that row 99
    // would ask for. That row then ends 750 down the view, 250 above its bottom.
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 150 + 100 * 200 + 250 - 1000);
    EXPECT_EQ(list->shownItems().rbegin()->first, 99);
}

// Rows of their own heights (every fifth one taller, as a chapter's first row with its gate): each
// stands below the ones above it, a row moved to sits at the top, and the content ends below the last.
TEST_F(ListTest, RowsOfTheirOwnHeightsStackAndScrollToTheirPlaces) {
    list->heightOf = [](int index) { return index % 5 == 0 ? 500.f : 200.f; };
    list->SetItemCount(20);
    run.RunFrames(1);
    EXPECT_FLOAT_EQ(scroll->content->sizeDelta.y, 4 * 500 + 16 * 200);
    EXPECT_EQ(list->shownItems().size(), 4u);  // 500 + 200 + 200 + a part of the fourth
    RectTransform* sixth = nullptr;
    list->MoveToIndex(5);
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 500 + 4 * 200);
    EXPECT_EQ(list->shownItems().begin()->first, 5);
    sixth = list->shownItems().at(5)->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(sixth->anchoredPosition.y, -(500 + 4 * 200));
    EXPECT_FLOAT_EQ(sixth->sizeDelta.y, 500);
    EXPECT_FLOAT_EQ(list->shownItems().at(6)->GetComponent<RectTransform>()->sizeDelta.y, 200);
    EXPECT_EQ(list->shownItems().rbegin()->first, 8);  // 500 + 200 + 200 + 200 reach 1100
}

TEST_F(ListTest, DragScrollsAndTheEndSpringsBack) {
    run.RunFrames(1);
    EventSystem::PointerDown({540, 900});
    for (int i = 1; i <= 10; ++i) {
        // The tenth move ends at 500, where the pointer is then released, so the release adds no
        // movement.
        EventSystem::PointerMove({540, 900.f - 40 * i});  // pull down past the top
        run.RunFrames(1);
    }
    EventSystem::PointerUp({540, 500});
    EXPECT_LT(scroll->content->anchoredPosition.y, 0);  // stretched past the end
    run.RunFor(1);
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 0, 1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 0.01);
}

TEST_F(ListTest, TheWheelScrollsWithinTheEnds) {
    run.RunFrames(1);
    // A reference to the live field, so each check below reads the offset left by the latest
    // scroll.
    float& y = scroll->content->anchoredPosition.y;
    EventSystem::Scroll({540, 900}, 1);  // away from the player at the top: nothing above
    EXPECT_FLOAT_EQ(y, 0);
    EventSystem::Scroll({540, 900}, -3);  // towards the player: the rows below come up
    EXPECT_FLOAT_EQ(y, 3 * EventSystem::scrollStep);
    EventSystem::Scroll({540, 900}, 1);
    EXPECT_FLOAT_EQ(y, 2 * EventSystem::scrollStep);
    EventSystem::Scroll({540, 900}, -1000);
    EXPECT_FLOAT_EQ(y, 100 * 200 - 1000);  // the last row rests at the bottom
    EventSystem::Scroll({2000, 900}, 5);   // outside the view: nothing hears it
    EXPECT_FLOAT_EQ(y, 100 * 200 - 1000);
    run.RunFrames(1);
    EXPECT_EQ(list->shownItems().rbegin()->first, 99);
}

}  // namespace
