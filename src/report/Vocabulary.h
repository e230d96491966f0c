#pragma once

// The vocabulary of the report model: enumerations of the template's
// identifiers and their stream names. Component and band kinds are in
// report/Kinds.h.

#include "report/Kinds.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtCore/qnamespace.h>

namespace report {

enum class HAlign { Left, Right, Center, Justify }; // TextAlignment
enum class VAlign { Top, Center, Bottom };          // VerticalAlignment

// Qt's pen style for a template's pen style identifier (psSolid, psDash, ...,
// psClear); solid for anything else.
Qt::PenStyle penStyleOf(const QByteArray &style);
// Qt's brush pattern for a brush style identifier (bsSolid, bsClear, bsHorizontal,
// bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross); solid for anything else.
Qt::BrushStyle brushStyleOf(const QByteArray &style);

// Stream names: taLeftJustified..., avTop...; unknown names read as Left / Top.
QByteArray hAlignName(HAlign a);
HAlign hAlignOf(QByteArrayView name);
QByteArray vAlignName(VAlign a);
VAlign vAlignOf(QByteArrayView name);

} // namespace report
