/*
 * RecordTableModel presents a RecordTable to Qt as read-only. It reads rows and columns from the
 * table on every call, and Reset is its only change notice. RecordListView owns the model and
 * registers itself as the table's listener. It keeps the table's focused row and the view's
 * current row in step in both directions, and m_syncing stops each direction from echoing the
 * other. Hidden columns follow each column's visible flag.
 */
#include "app/ui/record_table_model.h"

#include <QHeaderView>

#include "app/ui/text_codec.h"

namespace vantle {

RecordTableModel::RecordTableModel(RecordTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table) {}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_table.Count();
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_table.Columns().size());
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
    // Only display text and tooltips are served; every other role gets an empty value.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return {};
    }
    const RecordRow* row = m_table.Row(index.row());
    if (row == nullptr) {
        return {};
    }
    QString text = BytesToQString(row->Value(index.column()));
    if (role == Qt::DisplayRole) {
        // Display text turns CR and LF into spaces so a multi-line cell stays on one line; for
        // example "a\r\nb" shows as "a  b". Tooltips keep the breaks.
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return text;
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    const auto& columns = m_table.Columns();
    if (section < 0 || section >= static_cast<int>(columns.size())) {
        return {};
    }
    return BytesToQString(columns[static_cast<std::size_t>(section)].caption);
}

void RecordTableModel::Reset() {
    // The table has already changed by this point; an empty begin/end pair makes views re-read
    // every row and column.
    beginResetModel();
    endResetModel();
}

void RecordTableModel::ColumnsReset() {
    Reset();
}

RecordListView::RecordListView(RecordTable& table, QWidget* parent)
    : QTreeView(parent), m_table(table), m_model(table) {
    setModel(&m_model);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
    // The table now calls TableChanged, FocusChanged, ColumnsChanged and MakeVisible on this view;
    // the destructor unregisters so it is not called after destruction.
    m_table.SetListener(this);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Changes made by SelectFocused or by a model reset are skipped here, so they do
                // not write back to the table's focus.
                if (m_syncing) {
                    return;
                }
                m_syncing = true;
                // An invalid index, as when the view loses its current row, clears the table's
                // focused row.
                m_table.SetFocusedRow(current.isValid() ? m_table.Row(current.row()) : nullptr);
                // The row commands act on is always the one shown highlighted.
                if (current.isValid()) {
                    selectionModel()->select(current,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                }
                m_syncing = false;
            });
    // Hidden columns are applied once at construction; ColumnsChanged applies them again later.
    ApplyColumns();
}

RecordListView::~RecordListView() {
    m_table.SetListener(nullptr);
}

void RecordListView::TableChanged() {
    // A reset can drop the current index and fire currentRowChanged; the guard keeps that from
    // clearing the table's focus before SelectFocused restores the selection.
    m_syncing = true;
    m_model.Reset();
    m_syncing = false;
    SelectFocused();
}

void RecordListView::FocusChanged() {
    SelectFocused();
}

void RecordListView::ColumnsChanged() {
    m_syncing = true;
    m_model.ColumnsReset();
    m_syncing = false;
    ApplyColumns();
    SelectFocused();
}

void RecordListView::MakeVisible(int rowIndex) {
    scrollTo(m_model.index(rowIndex, 0));
}

void RecordListView::ApplyColumns() {
    const auto& columns = m_table.Columns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        setColumnHidden(c, !columns[static_cast<std::size_t>(c)].visible);
    }
}

void RecordListView::SelectFocused() {
    if (m_syncing) {
        return;
    }
    m_syncing = true;
    // With no focused row, or one not found in the table, the index is below zero and both the
    // current index and the selection are cleared.
    const int index = m_table.RowIndex(m_table.FocusedRow());
    if (index >= 0) {
        setCurrentIndex(m_model.index(index, 0));
    } else {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    }
    m_syncing = false;
}

}  // namespace vantle
