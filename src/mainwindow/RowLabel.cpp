#include "mainwindow/RowLabel.h"

#include <QMouseEvent>

RowLabel::RowLabel(int rowIndex, QWidget* parent) : QLabel(parent), index(rowIndex) {
    setObjectName(QStringLiteral("Label(%1)").arg(rowIndex));
}

void RowLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked(index);
    QLabel::mousePressEvent(event);
}

void RowLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit doubleClicked(index);
    QLabel::mouseDoubleClickEvent(event);
}

void RowLabel::setText(const QString& text) {
    if (text == QLabel::text()) return;
    QLabel::setText(text);
    emit captionChanged(index);
}

void RowLabel::clear() { setText(QString()); }
