#include "decoration/DecoContoroller.h"

#include "decoration/DecorationAnimation.h"

void DecoContoroller::Initialize(bool completed) {
    std::vector<DecorationAnimation*> anims;
    for (auto& c : gameObject->allComponents())
        if (auto* a = dynamic_cast<DecorationAnimation*>(c.get())) anims.push_back(a);
    if (anims.size() >= 2) {
        messyAnim = anims[0];
        repairedAnim = anims[1];
    } else if (anims.size() == 1) {
        if (MessyParent && MessyParent->childCount() > 0) messyAnim = anims[0];
        if (RepairedParent && RepairedParent->childCount() > 0) repairedAnim = anims[0];
    }
    if (MessyParent) MessyParent->SetActive(!completed);
    if (RepairedParent) RepairedParent->SetActive(completed);
    if (MissionPointParent) MissionPointParent->SetActive(true);
    // A restored object's cover has already parted.
    for (DecorationAnimation* a : anims)
        if (a->CloudParent) a->CloudParent->SetActive(!completed);
}

Routine DecoContoroller::OnShowCompleteAnimation(float _time, bool isFinalAnimation) {
    if (RepairedParent) RepairedParent->SetActive(false);
    const bool messyPresent = MessyParent && MessyParent->childCount() > 0;
    const bool repairedPresent = RepairedParent && RepairedParent->childCount() > 0;
    if (messyPresent && messyAnim) {
        GameObject* messy = MessyParent;
        co_await messyAnim->Play(MessyParent, _time, isFinalAnimation, [messy] { messy->SetActive(false); });
        MessyParent->SetActive(false);
    } else if (MessyParent) {
        MessyParent->SetActive(false);
    }
    if (!repairedPresent) {
        co_await NextFrame();
        co_return;
    }
    if (messyPresent && animTerm > 0) co_await WaitSeconds(animTerm);
    RepairedParent->SetActive(true);
    if (repairedAnim) co_await repairedAnim->Play(RepairedParent, _time, isFinalAnimation, {});
}
