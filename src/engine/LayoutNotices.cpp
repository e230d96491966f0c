/*
 * Checks a layout statically and returns plain-language notices on what the engine leaves out. It
 * first walks the template's code modules, gathering each module's error text and every object
 * that an OnCalc program targets. It then visits every object once, collecting event properties
 * bound to identifiers, element kinds and bar code types it cannot handle. The result lists
 * damaged code first, then the other notices in a fixed order. Each list is kept in first-seen
 * order, with duplicates dropped.
 */
#include "engine/LayoutNotices.h"

#include "engine/Barcode.h"

#include "report/CodeModule.h"

#include <QCoreApplication>
#include <QSet>

using report::Object;

namespace engine {

QStringList layoutNotices(const report::ReportLayout &layout)
{
    // A property counts as a bound method only when its value is an identifier and its name is
    // exactly one of these, matched with case.
    static const QSet<QByteArray> kEvents = {
        "BeforePrint",
        "AfterPrint",
        "OnPrint",
        "OnCalc",
        "BeforeGenerate",
        "AfterGenerate",
        "OnGetText",
        "OnDrawCommandClick",
        "OnStartPage",
        "OnEndPage",
        "OnStartFirstPass",
        "OnEndFirstPass",
        "OnStartSecondPass",
        "OnEndSecondPass",
        "BeforeOpenDataPipelines",
        "OnPreviewFormCreate",
        "OnFileDeviceCreate",
        "OnGetBreakValue",
    };
    // Variables that code of the template calculates.
    const report::ScriptNames names(layout.root(), {});
    // Objects that an OnCalc program calculates; a negative id from resolve means the component
    // name matched nothing.
    QSet<const Object *> calculated;
    QStringList damaged;
    for (const report::CodeModule &m : report::codeModules(layout.root())) {
        if (!m.error.isEmpty() && !damaged.contains(m.error))
            damaged << m.error;
        for (const report::Program &p : m.programs) {
            const int id = names.resolve(p.componentName);
            if (id >= 0 && p.eventName.compare(u"OnCalc", Qt::CaseInsensitive) == 0)
                calculated.insert(names.targets()[std::size_t(id)].object);
        }
    }
    QStringList methods;
    bool variables = false;
    QStringList unknown;
    QStringList barcodes;
    layout.root().forEach([&](const Object &o) {
        for (const report::Property &p : o.properties) {
            if (p.value.type() == report::ValueType::Ident && kEvents.contains(p.name)) {
                const QString binding =
                    QString::fromLatin1(p.name) + QStringLiteral(" = ") + p.value.toString();
                if (!methods.contains(binding))
                    methods << binding;
            }
        }
        // Event bindings are gathered for every object, but only element objects are checked for
        // kind and bar code type.
        if (!report::isElementObject(o))
            return true;
        const report::ElementKind kind = report::elementKindOfClass(o.className);
        // A single variable without an OnCalc program is enough to raise the notice.
        if (kind == report::ElementKind::Variable && !calculated.contains(&o))
            variables = true;
        if (kind == report::ElementKind::Unknown || kind == report::ElementKind::CrossTab) {
            const QString name = o.classNameString();
            if (!unknown.contains(name))
                unknown << name;
        }
        if (kind == report::ElementKind::BarCode || kind == report::ElementKind::DBBarCode) {
            const QByteArray type = report::ConstElement(&o).barCodeType();
            if (!isKnownBarcodeType(type)) {
                const QString name = barcodeTypeName(type);
                if (!barcodes.contains(name))
                    barcodes << name;
            }
        }
        return true;
    });
    QStringList notices = damaged;
    if (!methods.isEmpty()) {
        // At most eight bindings are named. With 11, for example, eight are shown, followed by
        // "and 3 more".
        constexpr int kListed = 8;
        QStringList listed = methods.mid(0, kListed);
        if (methods.size() > kListed)
            listed << QCoreApplication::translate("engine", "and %1 more")
                          .arg(methods.size() - kListed);
        notices
            << QCoreApplication::translate(
                   "engine",
                   "Events bound to methods of the program the layout came from are not run: %1.")
                   .arg(listed.join(QStringLiteral(", ")));
    }
    if (variables)
        notices << QCoreApplication::translate(
            "engine", "Variables without code that calculates them are shown empty.");
    if (!unknown.isEmpty())
        notices << QCoreApplication::translate("engine",
                                               "Components the preview does not draw: %1.")
                       .arg(unknown.join(QStringLiteral(", ")));
    if (!barcodes.isEmpty())
        notices << QCoreApplication::translate(
                       "engine",
                       "Bar codes of an unknown type (%1) are shown as a message in a box.")
                       .arg(barcodes.join(QStringLiteral(", ")));
    return notices;
}

} // namespace engine
