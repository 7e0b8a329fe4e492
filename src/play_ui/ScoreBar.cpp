#include "play_ui/ScoreBar.h"

#include <algorithm>

#include "board/LevelProfile.h"
#include "board/SessionAssistant.h"
#include "platform/engine/Engine.h"

std::vector<std::function<void(StarType)>> ScoreBar::onStarGet;
std::vector<std::function<void()>> ScoreBarStar::onRefresh;
std::vector<ScoreBarStar*> ScoreBarStar::listening;

namespace {
const bool registered = (Engine::OnReset([] {
                             ScoreBar::onStarGet.clear();
                             ScoreBarStar::onRefresh.clear();
                         }),
                         true);
}

void ScoreBar::RaiseStarGet(StarType star) {
    for (ScoreBarStar* mark : std::vector(ScoreBarStar::listening)) mark->OnStarGet(star);
    for (auto& handler : std::vector(onStarGet)) handler(star);
}

void ScoreBar::Update() {
    if (!fill || !SessionAssistant::main) return;
    float share = SessionAssistant::main->StarClockShare();
    if (share != fill->fillAmount) Engine::RequestRedraw();
    fill->fillAmount = share;
}

void ScoreBarNotch::OnEnable() {
    auto* rt = GetComponent<RectTransform>();
    RectTransform* parent = rt ? rt->parentRect() : nullptr;
    if (!parent || !LevelProfile::main) return;
    float share = star == StarType::First    ? 0.25f
                  : star == StarType::Second ? 0.5f
                  : star == StarType::Third  ? 0.75f
                                             : 0;
    rt->anchorMin.x = rt->anchorMax.x = 0;
    rt->anchoredPosition.x = share * parent->rect().width;
}

void ScoreBarStar::RaiseRefresh() {
    for (ScoreBarStar* mark : std::vector(listening)) mark->Refresh();
    for (auto& handler : std::vector(onRefresh)) handler();
}

void ScoreBarStar::OnEnable() {
    Refresh();
    listening.push_back(this);
}

void ScoreBarStar::OnDisable() {
    std::erase(listening, this);
}

void ScoreBarStar::Refresh() {
    int stars = SessionAssistant::main ? SessionAssistant::main->stars : 0;
    if (starType != StarType::All) filled = stars > static_cast<int>(starType);
    if (losing) losing->Kill();
    if (image) {
        image->SetEnabled(filled);
        image->color.a = 1;
        image->transform().localPosition = {};
        image->transform().localEulerAngles = {};
        image->transform().localScale = Vector3::one();
    }
}

void ScoreBarStar::OnStarGet(StarType star) {
    if (star != starType || !image) return;
    filled = false;
    image->SetEnabled(true);
    Image* picture = image;
    float* alpha = &picture->color.a;
    auto swell = DOScale(picture->transform(), 1.8f, 0.45f);
    swell->SetEase(Ease::OutQuad).SetRealtime();
    auto fade = Tweens::Float(
        1, 0, 0.45f, [alpha](float a) { *alpha = a; }, picture->gameObject);
    fade->SetRealtime();
    auto sequence = Sequence::Create(gameObject);
    sequence->Append(swell).Join(fade).SetRealtime();
    sequence->OnComplete([picture] { picture->SetEnabled(false); });
    losing = sequence;
}
