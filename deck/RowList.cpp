/*
 * Row positions, the selection and a lazy name look-up are kept in step here as rows come, go and
 * move. Each edit changes the rows first, then shifts or clears the selection, then updates the
 * look-up or marks it stale, and calls the listener last, so that the listener sees a finished
 * state. Sorting happens only in add and addAll; the other edits leave rows where the caller puts
 * them. Row numbers passed to the edits are not checked, except by setSelected.
 */
#include "deck/RowList.h"

#include "base/AsciiCase.h"

#include <algorithm>

namespace zorvel {
// A binary search of our own rather than std::upper_bound: a row whose text changed in place
// (its count) may stand out of order, where the standard algorithm's result is undefined. This
// one always ends, at the place that sorted neighbours would give.
int RowList::insertionIndex(std::string_view text) const {
    // Equal texts send the search right, so a new row lands after its equals: with "a", "B", "b",
    // adding "B" tries rows 1 and 2 and ends at 3.
    if (order_ == Order::Unsorted)
        return count();
    int low = 0;
    int high = count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (caselessLess(text, rows_[static_cast<size_t>(middle)].text))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

int RowList::add(std::string text, std::unique_ptr<TDeck> entry) {
    const int index = insertionIndex(text);
    // The view points into the card on the heap, so it stays good when the pointer moves into the
    // row and when the vector grows.
    const std::string_view name = entry->CardName;
    rows_.insert(rows_.begin() + index, Row{std::move(text), std::move(entry)});
    if (index == count() - 1) {
        // An append shifts no row, so the look-up can stay valid. emplace leaves an existing name
        // alone, which keeps the first of duplicate rows.
        if (nameIndexValid_)
            nameIndex_.emplace(name, index);
    } else {
        nameIndexValid_ = false;
    }
    // The selection follows its card: with row 2 selected, an insertion at 2 makes it 3.
    if (selected_ >= index)
        ++selected_;
    changed(Change::Inserted, index);
    return index;
}

void RowList::addAll(std::vector<std::pair<std::string, std::unique_ptr<TDeck>>> rows) {
    rows_.reserve(rows_.size() + rows.size());
    for (auto& [text, entry] : rows)
        rows_.push_back(Row{std::move(text), std::move(entry)});
    // The sort must be stable to match add, which puts equal texts in order of arrival.
    if (order_ == Order::Sorted)
        std::stable_sort(rows_.begin(), rows_.end(),
                         [](const Row& a, const Row& b) { return caselessLess(a.text, b.text); });
    selected_ = -1;
    nameIndexValid_ = false;
    changed(Change::Reset);
}

void RowList::swapRows(RowList& other) {
    // The look-up's keys point into the cards, so it has to travel with the rows. The order and
    // the listener stay behind.
    rows_.swap(other.rows_);
    std::swap(selected_, other.selected_);
    nameIndex_.swap(other.nameIndex_);
    std::swap(nameIndexValid_, other.nameIndexValid_);
    changed(Change::Reset);
    other.changed(Change::Reset);
}

void RowList::setText(int row, std::string text) {
    // The row is not moved, even in a sorted list, and the look-up stays valid because it is keyed
    // by the card's name, not by this text.
    rows_[static_cast<size_t>(row)].text = std::move(text);
    changed(Change::TextChanged, row);
}

void RowList::insertAt(int row, std::string text, std::unique_ptr<TDeck> entry) {
    rows_.insert(rows_.begin() + row, Row{std::move(text), std::move(entry)});
    if (selected_ >= row)
        ++selected_;
    nameIndexValid_ = false;
    changed(Change::Inserted, row);
}

void RowList::replaceRows(std::vector<std::pair<std::string, std::unique_ptr<TDeck>>> rows) {
    rows_.clear();
    rows_.reserve(rows.size());
    for (auto& [text, entry] : rows)
        rows_.push_back(Row{std::move(text), std::move(entry)});
    selected_ = -1;
    nameIndexValid_ = false;
    changed(Change::Reset);
}

void RowList::copyExactly(const RowList& source) {
    rows_.clear();
    rows_.reserve(source.rows_.size());
    for (const Row& row : source.rows_)
        rows_.push_back(Row{row.text, std::make_unique<TDeck>(*row.entry)});
    selected_ = source.selected_;
    nameIndexValid_ = false;
    changed(Change::Reset);
}

void RowList::remove(int row) {
    rows_.erase(rows_.begin() + row);
    if (selected_ == row)
        selected_ = -1;
    else if (selected_ > row)
        --selected_;
    nameIndexValid_ = false;
    changed(Change::Removed, row);
}

void RowList::removeRows(const std::vector<int>& ascendingRows) {
    if (ascendingRows.empty())
        return;
    size_t kept = 0;
    size_t next = 0;
    int selectedAfter = selected_;
    // One pass closes the gaps. The row numbers must ascend without repeats, since one out of turn
    // never matches and blocks those after it. Removing 1 and 3 with row 4 selected leaves the
    // selection at 2.
    for (size_t row = 0; row < rows_.size(); ++row) {
        if (next < ascendingRows.size() && ascendingRows[next] == static_cast<int>(row)) {
            ++next;
            if (static_cast<int>(row) == selected_)
                selectedAfter = -1;
            else if (static_cast<int>(row) < selected_ && selectedAfter >= 0)
                --selectedAfter;
            continue;
        }
        // Skips moving a row onto itself while nothing has been removed yet.
        if (kept != row)
            rows_[kept] = std::move(rows_[row]);
        ++kept;
    }
    rows_.resize(kept);
    selected_ = selectedAfter;
    nameIndexValid_ = false;
    changed(Change::Reset);
}

void RowList::clear() {
    rows_.clear();
    selected_ = -1;
    nameIndex_.clear();
    nameIndexValid_ = true;
    changed(Change::Reset);
}

int RowList::findName(std::string_view name) const {
    if (!nameIndexValid_) {
        // Old keys may point into destroyed cards, so they are dropped before any look-up.
        nameIndex_.clear();
        for (int i = 0; i < count(); ++i)
            nameIndex_.emplace(rows_[static_cast<size_t>(i)].entry->CardName, i);
        nameIndexValid_ = true;
    }
    const auto found = nameIndex_.find(name);
    return found == nameIndex_.end() ? -1 : found->second;
}

void RowList::setSelected(int row) {
    if (row < -1 || row >= count())
        return;
    selected_ = row;
    changed(Change::SelectionChanged, row);
}

void RowList::changed(Change::Kind kind, int row) const {
    if (listener_)
        listener_(Change{kind, row});
}

int rowAtPoint(const RowList& list, const ListGeometry& geometry, int x, int y, HitTest mode) {
    if (x < 0 || y < 0 || x >= geometry.width || y >= geometry.height)
        return -1;
    // The wider type keeps a large topRow from overflowing. With topRow 5 and y 30, 30 / 13 is 2,
    // giving row 7.
    const long long row = static_cast<long long>(geometry.topRow) + y / ListGeometry::RowHeight;
    if (row < list.count())
        return static_cast<int>(row);
    return mode == HitTest::OnePastLast ? list.count() : -1;
}

} // namespace zorvel
