#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/ScrollRect.h"

// One row made by a ListView.
class ListItem : public Component {
public:
    int index = -1;
    std::string templateName;
    // Set by the list's owner the first time it fills this row object.
    bool firstUseDone = false;
};

// A long vertical list that builds only the rows in view and reuses rows scrolled out of it.
// Rows come from named templates; every row is itemHeight high unless heightOf says otherwise.
// Sits on a ScrollRect's object.
class ListView : public Component {
public:
    using ItemCallback = std::function<ListItem*(ListView&, int index)>;

    std::map<std::string, Prefab> templates;
    float itemHeight = 200;
    // The height of the row at index, where rows differ; read again by SetItemCount.
    std::function<float(int index)> heightOf;
    float spacing = 0;
    bool bottomToTop = false;  // index 0 at the bottom of the list
    // Empty space above the first row and below the lowest, so that they scroll out from under what
    // covers the view's head and foot.
    float topSpace = 0;
    float bottomSpace = 0;

    void Init(int itemCount, ItemCallback onGetItem);
    bool initialized() const { return static_cast<bool>(callback); }
    void SetItemCount(int itemCount);
    int itemCount() const { return count; }
    // A row object from the named template: a spare one when there is one, else a new one.
    ListItem* NewItem(const std::string& templateName);
    // Scrolls so that the item at index sits at the top of the view, below its covered head, offset
    // pixels down.
    void MoveToIndex(int index, float offset = 0);
    // Asks again for every row in view.
    void RefreshAll();
    // The rows in view now, by index.
    const std::map<int, ListItem*>& shownItems() const { return shown; }

protected:
    void Update() override;

private:
    float TopOf(int index) const;  // distance from the content's top to the row's top
    float HeightOf(int index) const;
    void Layout();
    void Recycle(ListItem* item);
    ScrollRect* scroll() const { return GetComponent<ScrollRect>(); }
    ItemCallback callback;
    int count = 0;
    std::vector<float> rowTops;  // by place from the top: the distance from the content's top
    std::map<int, ListItem*> shown;
    std::map<std::string, std::vector<ListItem*>> spare;
};
