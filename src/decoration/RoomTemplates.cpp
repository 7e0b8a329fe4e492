#include "decoration/RoomTemplates.h"

#include <cmath>
#include <iostream>
#include <memory>

#include "decoration/DecoContoroller.h"
#include "decoration/DecorationAnimation.h"
#include "decoration/DecorationCamera.h"
#include "decoration/DecorationWidgets.h"
#include "decoration/DynamicDecoAnim.h"
#include "decoration/RoomArt.h"
#include "platform/engine/Clip.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Resources.h"
#include "platform/engine/VectorArt.h"
#include "platform/engine/World.h"

namespace {

using Element = VectorArt::Element;

bool Holds(const std::string& id, const char* word) {
    return id.find(word) != std::string::npos;
}

float Number(const Element& e, const std::string& key, float fallback) {
    auto it = e.data.find(key);
    if (it == e.data.end()) return fallback;
    try {
        float v = std::stof(it->second);
        return std::isfinite(v) ? v : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

std::string Word(const Element& e, const std::string& key) {
    auto it = e.data.find(key);
    return it == e.data.end() ? std::string() : it->second;
}

struct Builder {
    const VectorArt& art;
    RoomArt& pictures;  // the room's, which draws them when it comes into view
    DecorationCamera* camera;  // the room's, which an object's zoom moves

    Vector3 WorldOf(Vector2 doc) const {
        Vector2 size = art.size();
        return {(doc.x - size.x / 2) / RoomTemplates::DocumentUnitsPerWorldUnit,
                (size.y / 2 - doc.y) / RoomTemplates::DocumentUnitsPerWorldUnit, 0};
    }
    Vector3 CentreOf(const Element& e) const { return WorldOf(e.bounds.center()); }
    int Order(const Element& e) const { return static_cast<int>(&e - art.elements().data()); }
    const Element& At(int index) const { return art.elements()[static_cast<size_t>(index)]; }

    // One sprite of the art, placed at its own middle under parent (which sits at parentAt).
    GameObject* Sprite(const Element& e, GameObject* parent, Vector3 parentAt) const {
        GameObject* o = GameObject::Create(e.id, parent);
        o->transform.localPosition = CentreOf(e) - parentAt;
        auto* s = o->AddComponent<SpriteRenderer>();
        pictures.Add(s, Order(e));
        s->size = {e.bounds.width / RoomTemplates::DocumentUnitsPerWorldUnit,
                   e.bounds.height / RoomTemplates::DocumentUnitsPerWorldUnit};
        s->sortingOrder = Order(e);
        return o;
    }

    void AddClip(GameObject* part, const std::string& kind) const {
        auto* animation = part->AddComponent<Animation>();
        std::vector<ClipTrack> tracks;
        float length = 2;
        const float y = part->transform.localPosition.y;
        if (kind == "swing") {
            tracks.push_back(ClipTrack::RotationZ("", {{0, 0}, {0.6f, 6}, {1.8f, -6}, {2.4f, 0}}));
            length = 2.4f;
        } else if (kind == "spin") {
            tracks.push_back(ClipTrack::RotationZ("", {{0, 0}, {1.5f, -360}}));
            length = 1.5f;
        } else if (kind == "bob") {
            tracks.push_back(ClipTrack::PositionY("", {{0, y}, {1, y + 0.08f}, {2, y}}));
        } else {
            tracks.push_back(ClipTrack::ScaleXY("", {{0, 1}, {1, 1.06f}, {2, 1}}));
        }
        Clip clip(kind, std::move(tracks));
        clip.length = length;
        animation->clips.push_back(std::move(clip));
    }

    GameObject* Sparkles(GameObject* parent, const Element& group) const {
        GameObject* holder = GameObject::Create("Particle", parent);
        holder->transform.localPosition = CentreOf(group);
        GameObject* sparkle = GameObject::Create("Sparkle", holder);
        ParticleSystem::Settings s;
        s.duration = 1.2f;
        s.loop = true;
        s.rateOverTime = 6;
        s.radius = std::max(0.3f, group.bounds.width / RoomTemplates::DocumentUnitsPerWorldUnit * 0.4f);
        s.startLifetime = {0.8f, 1.3f};
        s.startSpeed = {0.1f, 0.35f};
        s.startSize = {0.12f, 0.22f};
        s.direction = 90;
        s.spread = 120;
        s.sizeOverLife = {0.4f, 1.2f};
        s.startColor = Color::Hex(0xFFF4B0);
        s.endColor = Color::Hex(0xFFD24D).WithAlpha(0);
        s.blend = BlendMode::Additive;
        s.maxParticles = 24;
        s.sortingOrder = 4000;
        sparkle->AddComponent<ParticleSystem>(s);
        return holder;
    }

    DecorationAnimation* Animate(GameObject* quest, const Element& group, bool messy) const {
        auto* anim = quest->AddComponent<DecorationAnimation>();
        if (!messy) anim->SetRepairedDecoType();
        anim->animType = DecorationAnimation::AnimTypeNamed(Word(group, "anim"), anim->animType);
        anim->moveValue = Number(group, "move", anim->moveValue);
        anim->size = Number(group, "size", anim->size);
        anim->fadeTime = Number(group, "fade", anim->fadeTime);
        anim->cameraMoveTime = Number(group, "camera-time", anim->cameraMoveTime);
        anim->dyanmicDelay = Number(group, "clip-delay", anim->dyanmicDelay);
        anim->dynamicOrderFirst = Word(group, "clip-first") != "false";
        std::string zoom = Word(group, "zoom");
        if (zoom == "In") anim->zoom = DecorationCamera::ZoomType::In;
        if (zoom == "Out") anim->zoom = DecorationCamera::ZoomType::Out;
        anim->camera = camera;
        std::string fill = Word(group, "fill");
        if (fill == "To_Top") anim->fillDir = DecorationAnimation::FillDir::To_Top;
        if (fill == "To_Bottom") anim->fillDir = DecorationAnimation::FillDir::To_Bottom;
        if (fill == "To_Right") anim->fillDir = DecorationAnimation::FillDir::To_Right;
        if (fill == "To_Left") anim->fillDir = DecorationAnimation::FillDir::To_Left;
        return anim;
    }

    // A group's parts under a group object at the world origin.
    GameObject* Group(const Element& e, GameObject* quest, DecorationAnimation* anim) const {
        GameObject* group = GameObject::Create(e.id, quest);
        if (e.children.empty()) {
            Sprite(e, group, {});
            return group;
        }
        for (int index : e.children) {
            const Element& part = At(index);
            GameObject* o = Sprite(part, group, {});
            if (std::string clip = Word(part, "clip"); !clip.empty() && anim && !anim->dynamicDecoAnim) {
                AddClip(o, clip);
                anim->dynamicDecoAnim = o->AddComponent<DynamicDecoAnim>();
            }
        }
        return group;
    }

    void Quest(const Element& e, GameObject* room) const {
        GameObject* quest = GameObject::Create(e.id, room);
        auto* controller = quest->AddComponent<DecoContoroller>();
        controller->animTerm = Number(e, "anim-term", 0);
        const Element *messy = nullptr, *repaired = nullptr, *point = nullptr, *cloud = nullptr;
        for (int index : e.children) {
            const Element& c = At(index);
            if (Holds(c.id, DecoContoroller::MissionPoint))
                point = &c;
            else if (Holds(c.id, DecoContoroller::Messy))
                messy = &c;
            else if (Holds(c.id, DecoContoroller::Repaired))
                repaired = &c;
            else if (Holds(c.id, "Cloud"))
                cloud = &c;
        }
        // The messy animation first, so that it is the first of the object's two.
        DecorationAnimation* messyAnim = messy ? Animate(quest, *messy, true) : nullptr;
        DecorationAnimation* repairedAnim = repaired ? Animate(quest, *repaired, false) : nullptr;
        GameObject* messyGroup = messy ? Group(*messy, quest, messyAnim) : nullptr;
        GameObject* repairedGroup = repaired ? Group(*repaired, quest, repairedAnim) : nullptr;
        GameObject* anchor = nullptr;
        if (point) {
            anchor = GameObject::Create(point->id, quest);
            anchor->transform.localPosition = CentreOf(*point);
        }
        if (cloud && messyAnim) {
            GameObject* cover = GameObject::Create(cloud->id, quest);
            if (cloud->children.empty())
                Sprite(*cloud, cover, {});
            else
                for (int index : cloud->children) Sprite(At(index), cover, {});
            messyAnim->CloudParent = cover;
        }
        if (repaired && repairedAnim && Word(*repaired, "particle") == "sparkle") {
            GameObject* holder = Sparkles(quest, *repaired);
            repairedAnim->dynamicDecoParticle = holder->AddComponent<DynamicDecoParticle>();
        }
        controller->AssignObjects(messyGroup, repairedGroup, anchor);
    }

    void Build(GameObject* room) const {
        for (int index : art.roots()) {
            const Element& e = At(index);
            if (e.id == DecoContoroller::ORIGIN) {
                GameObject::Create(e.id, room);
            } else if (Holds(e.id, "Quest_")) {
                Quest(e, room);
            } else if (GameObject* scenery = Sprite(e, room, {}); Word(e, "drift") == "cloud") {
                scenery->AddComponent<Cloud>()->force = Number(e, "force", 12);
            }
        }
    }
};

}  // namespace

Prefab RoomTemplates::Room(const std::string& roomKey, std::filesystem::path svg, DecorationCamera* camera) {
    return {roomKey, [roomKey, svg, camera](GameObject* parent) -> GameObject* {
                std::string error;
                std::shared_ptr<VectorArt> art = VectorArt::Load(svg, error);
                if (!art) {
                    std::cerr << "quorlin: room art " << error << "\n";
                    return GameObject::Create(roomKey, parent);
                }
                Vector2 size = art->size() / DocumentUnitsPerWorldUnit;
                if (camera) camera->SetMap(-size.x / 2, size.x / 2, -size.y / 2, size.y / 2);
                GameObject* room = GameObject::Create(roomKey, parent);
                Builder{*art, *room->AddComponent<RoomArt>(svg, art, camera), camera}.Build(room);
                return room;
            }};
}

std::vector<std::string> RoomTemplates::Names() {
    std::vector<std::string> names;
    for (int i = 1; i <= 5; ++i) names.push_back("Room" + std::to_string(i));
    return names;
}

std::vector<Prefab> RoomTemplates::Shipped(DecorationCamera* camera) {
    std::vector<Prefab> rooms;
    for (int i = 1; i <= 5; ++i)
        rooms.push_back(Room("Room" + std::to_string(i),
                             Resources::root() / "rooms" / ("room" + std::to_string(i) + ".svg"), camera));
    return rooms;
}
