#include "discovery/ServerColumns.h"

#include <algorithm>
#include <numeric>

std::vector<int> FitColumnWidths(const std::vector<int>& natural, const std::vector<int>& yielding,
                                 int grow, int available)
{
    std::vector<int> widths = natural;
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    const auto in = [&widths](int c) { return c >= 0 && c < static_cast<int>(widths.size()); };
    if (total <= available) {
        if (in(grow))
            widths[static_cast<std::size_t>(grow)] += available - total;
        return widths;
    }
    // What each yielding column can give, and what must be given.
    int excess = total - available;
    std::vector<int> room(widths.size(), 0);
    int allRoom = 0;
    for (int c : yielding) {
        if (!in(c))
            continue;
        const auto i = static_cast<std::size_t>(c);
        const int least = std::min(widths[i], available / 6);
        room[i] = widths[i] - least;
        allRoom += room[i];
    }
    if (allRoom == 0)
        return widths;
    excess = std::min(excess, allRoom);
    int given = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (room[i] == 0)
            continue;
        const int share = static_cast<int>(static_cast<long long>(excess) * room[i] / allRoom);
        widths[i] -= share;
        given += share;
    }
    // What rounding left over comes from the first column that can still give.
    for (std::size_t i = 0; i < widths.size() && given < excess; ++i) {
        const int more = std::min(excess - given, room[i] - (natural[i] - widths[i]));
        if (more > 0) {
            widths[i] -= more;
            given += more;
        }
    }
    return widths;
}
