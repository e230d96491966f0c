/*
 * Builds small report layouts in code, fills their pipelines with records made in memory, and
 * looks things up on generated pages, for the engine tests. A test makes a LayoutBuilder, adds
 * bands, elements and groups to its public layout, registers records per pipeline with setData,
 * and then calls source() to get a ReportSource from a clone of the layout together with every
 * dataset registered so far. Page helpers pick text items out of a generated Page. The PNG and
 * blob helpers build picture data for image fields.
 */
#pragma once

// Small layouts built with the report model, sample records filled in code,
// and look-ups on generated pages.

#include "engine/PageModel.h"
#include "report/ReportModel.h"
#include "engine/ReportSource.h"
#include "report/StreamIO.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace fixtures {

using report::BandKind;
using report::Element;
using report::ElementKind;
using report::UmRect;
using report::Value;

// Paper 100 x 100 mm, margins 5 mm: 90 mm to print on.
constexpr int kPaper = 100000;
constexpr int kMargin = 5000;

inline datasets::DataSet
table(std::initializer_list<std::pair<const char *, datasets::FieldType>> fields,
      std::initializer_list<datasets::Record> rows = {})
{
    datasets::DataSet data;
    QList<datasets::FieldDef> defs;
    for (const auto &[name, type] : fields) {
        datasets::FieldDef d;
        d.name = QString::fromLatin1(name);
        d.type = type;
        // Every field gets size 40, whatever its type.
        d.size = 40;
        defs << d;
    }
    data.setFieldDefs(defs);
    for (const datasets::Record &r : rows)
        data.appendRecord(r);
    // open() comes only after all the rows have been appended.
    data.open();
    return data;
}

class LayoutBuilder
{
public:
    // Sizes are in micrometres, so the three standard bands start 10 mm high, on a square page of
    // kPaper with kMargin on each side.
    LayoutBuilder() : layout(report::ReportLayout::defaultLayout("rptTest"))
    {
        layout.pageSetup().setPaperDimensions(kPaper, kPaper);
        layout.pageSetup().setMargins(kMargin, kMargin, kMargin, kMargin);
        for (BandKind k : {BandKind::Header, BandKind::Detail, BandKind::Footer})
            layout.band(k).setHeight(10000);
    }

    report::Band band(BandKind kind)
    {
        report::Band b = layout.band(kind);
        // When the layout has no band of this kind, one is added at the same 10 mm height the
        // constructor gives the standard bands. An existing band keeps its height.
        if (!b) {
            b = layout.addBand(kind);
            b.setHeight(10000);
        }
        return b;
    }

    // The report iterates the records of `pipeline`.
    void drivenBy(const QString &pipeline)
    {
        // The pipeline is set on the root twice: once as an identifier and once as a string name.
        report::setProperty(layout.root(), "DataPipeline", Value::ident(pipeline.toUtf8()));
        report::setProperty(layout.root(), "DataPipelineName", Value::string(pipeline));
    }

    Element label(const report::Band &b, const QString &caption, UmRect r = {0, 0, 40000, 5000})
    {
        Element e = layout.addElement(b, ElementKind::Label, r);
        e.setText(caption);
        return e;
    }

    // The default pipeline "plItems" is the name the tests pass to drivenBy and setData.
    Element data(const report::Band &b, ElementKind kind, const QString &field,
                 UmRect r = {0, 0, 40000, 5000},
                 const QString &pipeline = QStringLiteral("plItems"))
    {
        Element e = layout.addElement(b, kind, r);
        // The same name is passed for both pipeline arguments.
        e.setDataPipeline(pipeline, pipeline);
        e.setDataField(field);
        return e;
    }

    Element systemVariable(const report::Band &b, const QByteArray &varType,
                           UmRect r = {0, 0, 40000, 5000})
    {
        Element e = layout.addElement(b, ElementKind::SystemVariable, r);
        e.setVarType(varType);
        return e;
    }

    // A group breaking on `field`, inserted after the other groups.
    report::Group group(const QString &field, int headerHeight = 8000, int footerHeight = 8000)
    {
        // The number is one more than the existing group count, so the first group is ppGroup1 /
        // Group1 and its bands carry the same number.
        const int n = int(layout.groups().size()) + 1;
        // The group is written in the stream's text form and parsed by report::readText. The two
        // heights go into mmHeight unchanged.
        const QByteArray text = QStringLiteral("object ppGroup%1: TppGroup\n"
                                               "  BreakName = '%2'\n"
                                               "  UserName = 'Group%1'\n"
                                               "  object ppGroupHeaderBand%1: TppGroupHeaderBand\n"
                                               "    mmHeight = %3\n"
                                               "  end\n"
                                               "  object ppGroupFooterBand%1: TppGroupFooterBand\n"
                                               "    mmHeight = %4\n"
                                               "  end\n"
                                               "end\n")
                                    .arg(n)
                                    .arg(field)
                                    .arg(headerHeight)
                                    .arg(footerHeight)
                                    .toUtf8();
        report::Object &root = layout.root();
        // Skips the leading run of root children that are bands or groups, and inserts at the
        // first child that is neither. For example, with children Header, Detail, Footer and then
        // one other object, index becomes 3.
        int index = 0;
        while (index < root.childCount() &&
               (report::bandKindOfClass(root.child(index)->className) != BandKind::Unknown ||
                root.child(index)->className == "TppGroup"))
            ++index;
        return report::Group(layout.insertObject(&root, index, report::readText(text)));
    }

    void setData(const QString &pipeline, datasets::DataSet records)
    {
        // Entries are only appended, so calling this twice for the same pipeline keeps both, and
        // source() passes them in that order.
        m_data.emplace_back(pipeline, std::move(records));
    }

    engine::ReportSource source() const
    {
        engine::ReportSource s(layout.clone());
        for (const auto &[name, records] : m_data)
            s.setData(name, name, records);
        return s;
    }

    report::ReportLayout layout;

private:
    std::vector<std::pair<QString, datasets::DataSet>> m_data;
};

// A code module whose one program appends " (calculado)" to Label1's text,
// as the product stores it.
inline const char *const kLabelCodeModule =
    "object raCodeModule1: TraCodeModule\n"
    "  ProgramStream = {\n"
    "    01060F5472614576656E7448616E646C65720B50726F6772616D4E616D65060F\n"
    "    4C6162656C314F6E476574546578740B50726F6772616D54797065070B747450\n"
    "    726F63656475726506536F75726365065D70726F636564757265204C6162656C\n"
    "    314F6E476574546578742876617220546578743A20537472696E67293B0D0A62\n"
    "    6567696E0D0A202054657874203A3D2054657874202B2027202863616C63756C\n"
    "    61646F29273B0D0A656E643B0D0A0D436F6D706F6E656E744E616D6506064C61\n"
    "    62656C31094576656E744E616D6506094F6E47657454657874074576656E7449\n"
    "    4402350000\n"
    "  }\n"
    "end\n";

// The first text item that reads `text` on the page, or null.
inline const engine::PageItem *findText(const engine::Page &page, const QString &text)
{
    // Items are scanned in page order, so when several match, the earliest one in page.items wins.
    for (const engine::PageItem &item : page.items) {
        if (item.kind == engine::PageItem::Kind::Text && item.text == text)
            return &item;
    }
    return nullptr;
}

// Every text item of the page from top to bottom (then left to right).
inline QStringList textsTopDown(const engine::Page &page)
{
    std::vector<const engine::PageItem *> texts;
    for (const engine::PageItem &item : page.items) {
        if (item.kind == engine::PageItem::Kind::Text)
            texts.push_back(&item);
    }
    // A stable sort keeps the page order for items that share both top and left.
    std::stable_sort(texts.begin(), texts.end(), [](const auto *a, const auto *b) {
        return a->rect.top != b->rect.top ? a->rect.top < b->rect.top : a->rect.left < b->rect.left;
    });
    QStringList out;
    for (const auto *t : texts)
        out << t->text;
    return out;
}

// A PNG of one colour.
inline QByteArray pngBytes(int w, int h, QColor color)
{
    // Format_RGB32 has no alpha, so every pixel of the PNG is the opaque colour given.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A picture blob as a Graphics field stores it: the 8-byte graphic header
// (count 1, type 0x0100, size) before the file.
inline QByteArray graphicBlob(const QByteArray &file)
{
    QByteArray blob;
    const quint32 size = quint32(file.size());
    blob.append(char(1)).append(char(0)).append(char(0)).append(char(1));
    // The file's size follows in four bytes, least significant first. A 300-byte file, 0x12C,
    // gives 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        blob.append(char((size >> (8 * i)) & 0xFF));
    // The picture file's bytes follow the eight header bytes unchanged.
    return blob + file;
}

} // namespace fixtures
