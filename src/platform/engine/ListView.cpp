#include "platform/engine/ListView.h"

#include <algorithm>
#include <cmath>

float ListView::TopOf(int index) const {
    int row = bottomToTop ? count - 1 - index : index;
    return row >= 0 && row < static_cast<int>(rowTops.size()) ? rowTops[static_cast<size_t>(row)] : topSpace;
}

float ListView::HeightOf(int index) const {
    return heightOf ? heightOf(index) : itemHeight;
}

void ListView::Init(int itemCount, ItemCallback onGetItem) {
    callback = std::move(onGetItem);
    SetItemCount(itemCount);
}

void ListView::SetItemCount(int itemCount) {
    count = std::max(0, itemCount);
    rowTops.resize(static_cast<size_t>(count));
    float top = topSpace;
    for (int row = 0; row < count; ++row) {
        rowTops[static_cast<size_t>(row)] = top;
        top += HeightOf(bottomToTop ? count - 1 - row : row) + spacing;
    }
    if (ScrollRect* s = scroll(); s && s->content) {
        RectTransform* c = s->content;
        c->anchorMin = {0, 1};
        c->anchorMax = {1, 1};
        c->pivot = {0.5f, 1};
        c->sizeDelta = {0, count > 0 ? top - spacing + bottomSpace : 0};
    }
    RefreshAll();
}

ListItem* ListView::NewItem(const std::string& templateName) {
    auto& pool = spare[templateName];
    if (!pool.empty()) {
        ListItem* item = pool.back();
        pool.pop_back();
        item->gameObject->SetActive(true);
        return item;
    }
    auto it = templates.find(templateName);
    ScrollRect* s = scroll();
    if (it == templates.end() || !s || !s->content) return nullptr;
    GameObject* o = Instantiate(it->second, s->content->gameObject);
    auto* item = o->GetComponent<ListItem>();
    if (!item) item = o->AddComponent<ListItem>();
    item->templateName = templateName;
    return item;
}

void ListView::Recycle(ListItem* item) {
    item->gameObject->SetActive(false);
    spare[item->templateName].push_back(item);
}

void ListView::RefreshAll() {
    for (auto& [index, item] : shown) Recycle(item);
    shown.clear();
    Layout();
}

void ListView::MoveToIndex(int index, float offset) {
    ScrollRect* s = scroll();
    if (!s || !s->content) return;
    s->StopMovement();
    RectTransform* view = s->viewport ? s->viewport : GetComponent<RectTransform>();
    float viewHeight = view ? view->rect().height : 0;
    float maxScroll = std::max(0.f, s->content->sizeDelta.y - viewHeight);
    s->content->anchoredPosition.y =
        std::clamp(TopOf(std::clamp(index, 0, std::max(0, count - 1))) - topSpace + offset, 0.f, maxScroll);
    Layout();
}

void ListView::Update() {
    Layout();
}

void ListView::Layout() {
    ScrollRect* s = scroll();
    if (!callback || !s || !s->content) return;
    RectTransform* view = s->viewport ? s->viewport : GetComponent<RectTransform>();
    float viewHeight = view ? view->rect().height : 0;
    float scrolled = s->content->anchoredPosition.y;  // how far the content has moved up
    // The rows whose span meets the view, by their place from the top: the last row beginning
    // above the view's top, down to the last one beginning above its foot.
    auto rowAt = [&](float y) {
        return static_cast<int>(std::upper_bound(rowTops.begin(), rowTops.end(), y) - rowTops.begin()) - 1;
    };
    int firstRow = std::max(0, rowAt(scrolled));
    int lastRow = std::min(count - 1, rowAt(scrolled + viewHeight));
    auto indexOf = [&](int row) { return bottomToTop ? count - 1 - row : row; };
    int lo = std::min(indexOf(firstRow), indexOf(lastRow)),
        hi = std::max(indexOf(firstRow), indexOf(lastRow));
    for (auto it = shown.begin(); it != shown.end();) {
        if (it->first < lo || it->first > hi || lastRow < firstRow) {
            Recycle(it->second);
            it = shown.erase(it);
        } else {
            ++it;
        }
    }
    if (lastRow < firstRow) return;
    for (int index = lo; index <= hi; ++index) {
        if (shown.count(index)) continue;
        ListItem* item = callback(*this, index);
        if (!item) continue;
        item->index = index;
        if (auto* rt = item->GetComponent<RectTransform>()) {
            rt->anchorMin = {0, 1};
            rt->anchorMax = {1, 1};
            rt->pivot = {0.5f, 1};
            rt->sizeDelta = {0, HeightOf(index)};
            rt->anchoredPosition = {0, -TopOf(index)};
        }
        shown[index] = item;
    }
}
