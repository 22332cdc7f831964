#include "mainwindow/RowLabel.h"

#include <QMouseEvent>

RowLabel::RowLabel(int index, QWidget* parent) : QLabel(parent), index_(index) {
    setObjectName(QStringLiteral("Label(%1)").arg(index));
}

void RowLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked(index_);
    QLabel::mousePressEvent(event);
}

void RowLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit doubleClicked(index_);
    QLabel::mouseDoubleClickEvent(event);
}
