#pragma once

#include <QAbstractTableModel>
#include <QTreeView>

#include "table/record_table.h"

namespace vantle {

// Read-only Qt model over a record table; cells are shown through BytesToQString.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordTableModel(RecordTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Reset();
    void ColumnsReset();
    RecordTable& Table() { return m_table; }

private:
    RecordTable& m_table;
};

// The on-screen list of a record table: keeps the table's focused row, hidden columns and
// scrolling in step with the widget.
class RecordListView : public QTreeView, private TableListener {
    Q_OBJECT
public:
    explicit RecordListView(RecordTable& table, QWidget* parent = nullptr);
    ~RecordListView() override;

    RecordTable& Table() { return m_table; }

private:
    void TableChanged() override;
    void FocusChanged() override;
    void ColumnsChanged() override;
    void MakeVisible(int rowIndex) override;
    void ApplyColumns();
    void SelectFocused();

    RecordTable& m_table;
    RecordTableModel m_model;
    bool m_syncing = false;
};

}  // namespace vantle
