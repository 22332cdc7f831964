#include "platform/WindowPlaces.h"

#include <algorithm>
#include <optional>

namespace platform {
namespace {

long long coveredArea(const QRect& place, const QList<QRect>& windows) {
    long long area = 0;
    for (const QRect& window : windows) {
        const QRect covered = place.intersected(window);
        if (!covered.isEmpty()) area += static_cast<long long>(covered.width()) * covered.height();
    }
    return area;
}

bool coversAny(const QRect& place, const QList<QRect>& windows) {
    return std::any_of(windows.begin(), windows.end(),
                       [&place](const QRect& window) { return place.intersects(window); });
}

int distance(const QPoint& a, const QPoint& b) { return (a - b).manhattanLength(); }

}  // namespace

WindowPlace placeBeside(const QSize& frame, const QPoint& preferred, const WindowRoom& room) {
    const QRect available = room.available;
    if (!available.isValid()) return {preferred, true};

    // The corners worth trying: the preferred place's lines, and each edge of a window or
    // of the screen with the new window just beside it or in line with it.
    QList<int> lefts{preferred.x(), available.left(), available.right() + 1 - frame.width()};
    QList<int> tops{preferred.y(), available.top(), available.bottom() + 1 - frame.height()};
    QList<QRect> edges{room.main};
    edges += room.open;
    edges += room.keptFree;
    for (const QRect& r : edges) {
        lefts += {r.left() - frame.width(), r.right() + 1, r.left(), r.right() + 1 - frame.width()};
        tops +=
            {r.top() - frame.height(), r.bottom() + 1, r.top(), r.bottom() + 1 - frame.height()};
    }

    // Best first: free of everything kept; free of the open windows; off the main window
    // with the least of the open windows covered. Within each, the nearest.
    struct Best {
        QPoint topLeft;
        long long covered = 0;
        int distance = 0;
    };
    std::optional<Best> keptFree;
    std::optional<Best> free;
    std::optional<Best> least;
    for (int top : tops) {
        for (int left : lefts) {
            const QRect place(QPoint(left, top), frame);
            if (!available.contains(place) || place.intersects(room.main)) continue;
            const Best candidate{place.topLeft(), coveredArea(place, room.open),
                                 distance(place.topLeft(), preferred)};
            auto nearer = [&candidate](const std::optional<Best>& best) {
                return !best || candidate.distance < best->distance;
            };
            if (candidate.covered == 0) {
                if (!coversAny(place, room.keptFree) && nearer(keptFree)) keptFree = candidate;
                if (nearer(free)) free = candidate;
            } else if (!least || candidate.covered < least->covered ||
                       (candidate.covered == least->covered && nearer(least))) {
                least = candidate;
            }
        }
    }
    if (keptFree) return {keptFree->topLeft, true};
    if (free) return {free->topLeft, true};
    if (least) return {least->topLeft, false};
    // Partly beyond the screen's edge rather than over the main window.
    const int left = std::clamp(preferred.x(), available.left(),
                                std::max(available.left(), available.right() + 1 - frame.width()));
    const int top = std::clamp(preferred.y(), available.top(),
                               std::max(available.top(), available.bottom() + 1 - frame.height()));
    for (const QPoint& corner : {QPoint(left, top), QPoint(preferred.x(), top)}) {
        if (!QRect(corner, frame).intersects(room.main)) return {corner, false};
    }
    return {preferred, false};
}

}  // namespace platform
