#pragma once

#include "deck/TDeck.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorvel {

// Ordered rows of display text, each owning one TDeck. A sorted list keeps its rows in
// ascending order of their texts with ASCII letter case folded; rows that compare equal keep
// the order in which they were added. The shown lists also carry a selection.
class RowList {
public:
    enum class Order { Unsorted, Sorted };

    explicit RowList(Order order = Order::Unsorted) : order_(order) {}
    RowList(const RowList&) = delete;
    RowList& operator=(const RowList&) = delete;

    int count() const { return static_cast<int>(rows_.size()); }
    const std::string& text(int row) const { return rows_[static_cast<size_t>(row)].text; }
    TDeck& entry(int row) { return *rows_[static_cast<size_t>(row)].entry; }
    const TDeck& entry(int row) const { return *rows_[static_cast<size_t>(row)].entry; }

    int add(std::string text, std::unique_ptr<TDeck> entry);
    // Bulk form of add for a cleared list: the same rows in the same order as adding one by one.
    void addAll(std::vector<std::pair<std::string, std::unique_ptr<TDeck>>> rows);
    // A row put back exactly where it stood, whatever the order: taking a change back.
    void insertAt(int row, std::string text, std::unique_ptr<TDeck> entry);
    // Exactly these rows in this order, whatever the list's order: a kept game read back.
    void replaceRows(std::vector<std::pair<std::string, std::unique_ptr<TDeck>>> rows);
    // The same rows in the same order with the same selection, each entry copied.
    void copyExactly(const RowList& source);
    void setText(int row, std::string text);
    void remove(int row);
    // Removes several rows at once, as removing them one by one from the last would.
    void removeRows(const std::vector<int>& ascendingRows);
    void clear();
    // Exchanges the rows and selections of two lists of the same order; each keeps its listener.
    void swapRows(RowList& other);

    // The first row whose entry's name equals the name exactly, or -1.
    int findName(std::string_view name) const;

    int selected() const { return selected_; }
    // -1 clears the selection; an index outside the rows is ignored.
    void setSelected(int row);

    // What changed, so that a view can repaint and tell assistive technology about it.
    struct Change {
        enum Kind { Inserted, Removed, TextChanged, SelectionChanged, Reset };
        Kind kind;
        int row; // the row concerned; -1 with Reset
    };
    // Called after every change of rows or selection.
    void setChangeListener(std::function<void(const Change&)> listener) {
        listener_ = std::move(listener);
    }

private:
    struct Row {
        std::string text;
        std::unique_ptr<TDeck> entry;
    };

    int insertionIndex(std::string_view text) const;
    void changed(Change::Kind kind, int row = -1) const;

    Order order_;
    std::vector<Row> rows_;
    int selected_ = -1;
    std::function<void(const Change&)> listener_;
    // Name look-up for loads of many lines; rebuilt lazily once rows shift.
    mutable std::unordered_map<std::string_view, int> nameIndex_;
    mutable bool nameIndexValid_ = true;
};

// Row geometry of a shown list, in the list's own pixel coordinates.
struct ListGeometry {
    static constexpr int RowHeight = 13;
    int topRow = 0;
    int width = 0;
    int height = 0;
};

enum class HitTest {
    // Below the last row answers the row count: the release handler of the lists.
    OnePastLast,
    // Below the last row answers -1: the card information line.
    ExistingRows,
};

// The row at a point: a row index, the row count below the rows (OnePastLast), or -1.
int rowAtPoint(const RowList& list, const ListGeometry& geometry, int x, int y, HitTest mode);

} // namespace zorvel
