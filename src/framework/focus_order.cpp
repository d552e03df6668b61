/*
 * Orders focusable items the way a reader scans them and picks the item a move leads to. Next and
 * Previous step through that order, so the list must be sorted first; the arrows ignore it except
 * to settle ties and score each item by its centre.
 */
#include "framework/focus_order.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vf {

namespace {

// Off to the side counts this much more than along the way, so a move keeps to its line.
constexpr float kSideWeight = 2;

// Unit vector with y pointing down. Next and Previous never get here, as MoveFocus returns before
// asking, so the default is Right.
engine::Vec2 Direction(FocusMove move) {
    switch (move) {
        case FocusMove::Up:
            return {0, -1};
        case FocusMove::Down:
            return {0, 1};
        case FocusMove::Left:
            return {-1, 0};
        default:
            return {1, 0};
    }
}

}  // namespace

void SortReadingOrder(std::vector<FocusItem>& items) {
    // Plain sorts with both coordinates as keys: no scratch buffer, so a key press allocates nothing.
    auto byTop = [](const FocusItem& a, const FocusItem& b) {
        const engine::Vec2 p = a.rect.center(), q = b.rect.center();
        return p.y != q.y ? p.y < q.y : p.x < q.x;
    };
    auto byLeft = [](const FocusItem& a, const FocusItem& b) {
        const engine::Vec2 p = a.rect.center(), q = b.rect.center();
        return p.x != q.x ? p.x < q.x : p.y < q.y;
    };
    std::sort(items.begin(), items.end(), byTop);
    for (auto row = items.begin(); row != items.end();) {
        // With a centre at y 100 and a height of 40 the limit is 120: a centre at 115 joins the
        // row, one at 125 starts the next.
        const float limit = row->rect.center().y + row->rect.height * 0.5f;
        auto end =
            std::find_if(row, items.end(), [limit](const FocusItem& i) { return i.rect.center().y > limit; });
        std::sort(row, end, byLeft);
        row = end;
    }
}

int MoveFocus(std::span<const FocusItem> items, int current, FocusMove move) {
    const int count = static_cast<int>(items.size());
    if (count == 0) return -1;
    if (current < 0 || current >= count) return 0;
    if (move == FocusMove::Next) return (current + 1) % count;
    // Adding count first keeps the remainder from going negative: from 0 of 5 this gives 4.
    if (move == FocusMove::Previous) return (current + count - 1) % count;
    const engine::Vec2 way = Direction(move);
    const engine::Vec2 from = items[static_cast<size_t>(current)].rect.center();
    int best = current;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        const engine::Vec2 to = items[static_cast<size_t>(i)].rect.center();
        const float dx = to.x - from.x, dy = to.y - from.y;
        const float along = dx * way.x + dy * way.y;
        if (i == current || along <= 0) continue;
        // The cross product gives the distance off the line of travel, as the dot product above
        // gives the distance along it.
        const float side = std::fabs(dx * way.y - dy * way.x);
        const float score = along + kSideWeight * side;
        // An item 100 straight ahead scores 100 and beats one 40 ahead and 40 aside, which scores
        // 120. On a tie the earlier item stays.
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

}  // namespace vf
