#pragma once

#include <QIcon>
#include <QList>

#include <vector>

namespace ui {
struct GridColumn;
} // namespace ui

namespace payment_documents {

// The columns of the register's three sheets, the status picture first;
// `images` are the form buttons' pictures the status column draws from.
std::vector<ui::GridColumn> legalColumns(const QList<QIcon> &images);
std::vector<ui::GridColumn> financialColumns(const QList<QIcon> &images);
std::vector<ui::GridColumn> paymentColumns(const QList<QIcon> &images);

} // namespace payment_documents
