// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <ranges>
#include <vector>

#include "protocol/ApplianceSearch.h"

// One table of the server list: one field of each appliance a search found, at the index of
// its row. It reads the search's own list, so the rows and the tables cannot drift apart.
template <typename T> class RowTable {
public:
    using Field = T (*)(const FoundAppliance&);

private:
    using View =
        std::ranges::transform_view<std::ranges::ref_view<const std::vector<FoundAppliance>>,
                                    Field>;

public:
    using value_type = T;
    using const_iterator = std::ranges::iterator_t<const View>;
    using iterator = const_iterator;

    RowTable(const ApplianceSearch& search, Field field) : m_rows(search.Found(), field) {}

    std::size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    T operator[](std::size_t row) const { return *(begin() + static_cast<std::ptrdiff_t>(row)); }
    T back() const { return m_rows.back(); }
    const_iterator begin() const { return m_rows.begin(); }
    const_iterator end() const { return m_rows.end(); }

    friend bool operator==(const RowTable& table, const std::vector<T>& values)
    {
        return std::ranges::equal(table, values);
    }

private:
    View m_rows;
};
