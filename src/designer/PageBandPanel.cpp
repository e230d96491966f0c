/*
 * Builds the inspector panel for a band or for the report object and keeps it in step with the
 * document. build() creates the Band, Group, Page and Margins sections once and connects each
 * editor to a DesignDocument edit. showObject() chooses the object, and refresh() shows only the
 * sections that apply and loads their values under signal blockers, so loading a value never sends
 * it back as an edit. Page edits go through editPage(), which copies the current settings, applies
 * one change and writes the whole setup back. m_gesture.stepFor keys each edit by field name, and
 * document signals schedule a refresh through m_refresh.
 */
#include "designer/PageBandPanel.h"

#include "designer/core/DesignDocument.h"
#include "designer/core/PageGeometry.h"
#include "designer/core/PageSettings.h"
#include "designer/core/Units.h"
#include "component/Pipeline.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace designer {

using report::Object;

namespace {

// Keyboard tracking is off, so valueChanged fires only when typing is finished (Enter or focus
// loss). Typing "12" therefore sends one edit of 12 mm rather than 1 and then 12.
QDoubleSpinBox *mmSpin(const char *name, double min, double max)
{
    auto *s = new QDoubleSpinBox;
    s->setObjectName(QLatin1String(name));
    s->setDecimals(2);
    s->setRange(min, max);
    s->setSingleStep(0.5);
    s->setSuffix(QStringLiteral(" mm"));
    s->setKeyboardTracking(false);
    return s;
}

// Hands the section's form layout back through `form`, so build() can reuse one variable for each
// section in turn.
QGroupBox *section(const QString &title, QFormLayout *&form)
{
    auto *box = new QGroupBox(title);
    form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setContentsMargins(6, 6, 6, 6);
    return box;
}

QComboBox *combo(const char *name)
{
    auto *c = new QComboBox;
    c->setObjectName(QLatin1String(name));
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    return c;
}

// Converts micrometres to millimetres (12500 becomes 12.5) and writes only when the value differs.
// Adding 1 to both sides keeps qFuzzyCompare usable when a value is 0. The blocker stops the write
// from reaching the connected lambda and coming back as a user edit.
void setSpin(QDoubleSpinBox *s, int um)
{
    const double v = umToMm(um);
    if (!qFuzzyCompare(s->value() + 1, v + 1)) {
        const QSignalBlocker block(s);
        s->setValue(v);
    }
}

// True only for group header and group footer bands; only these show the Group section.
bool isGroupBand(const Object *o)
{
    const report::BandKind k = report::bandKindOfClass(o->className);
    return k == report::BandKind::GroupHeader || k == report::BandKind::GroupFooter;
}

} // namespace

PageBandPanel::PageBandPanel(QWidget *parent) : QWidget(parent)
{
    build();
    showObject(nullptr);
}

// A parentless object counts only when it is the report object. Any other object counts when its
// class name maps to a known band kind. Null is never handled.
bool PageBandPanel::handles(const Object *o)
{
    if (!o)
        return false;
    if (!o->parent())
        return report::isReportObject(*o);
    return report::bandKindOfClass(o->className) != report::BandKind::Unknown;
}

void PageBandPanel::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("pageBandTitle"));
    m_title->setWordWrap(true);
    layout->addWidget(m_title);

    QFormLayout *form = nullptr;

    // Band
    m_bandSection = section(tr("Band"), form);
    m_bandHeight = mmSpin("bandHeight", 0, 2000);
    m_bandVisible = new QCheckBox(tr("Visible"));
    m_bandVisible->setObjectName(QStringLiteral("bandVisible"));
    m_dynamicHeight = new QCheckBox(tr("Grows with its contents"));
    m_dynamicHeight->setObjectName(QStringLiteral("bandDynamicHeight"));
    // Page header and footer only.
    m_firstPage = new QCheckBox(tr("Print on the first page"));
    m_firstPage->setObjectName(QStringLiteral("bandFirstPage"));
    m_lastPage = new QCheckBox(tr("Print on the last page"));
    m_lastPage->setObjectName(QStringLiteral("bandLastPage"));
    form->addRow(tr("Height"), m_bandHeight);
    form->addRow(m_bandVisible);
    form->addRow(m_dynamicHeight);
    form->addRow(m_firstPage);
    form->addRow(m_lastPage);
    m_bandForm = form;
    layout->addWidget(m_bandSection);
    // The "bandHeight" key passed to stepFor lets successive spins of the height share one gesture
    // step instead of each making its own.
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (m_doc && m_object)
            m_doc->setBandHeight(m_object, mmToUm(v), m_gesture.stepFor(*m_doc, "bandHeight"));
    });
    connect(m_bandVisible, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_doc || !m_object)
            return;
        m_doc->editBand(m_object, tr("Band visible"), [on](const report::Band &b) {
            // Visible is the default, which the product does not write.
            if (on)
                report::removeProperty(*b.object(), "Visible");
            else
                b.setProperty("Visible", report::Value::boolean(false));
        });
    });
    connect(m_dynamicHeight, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_doc || !m_object)
            return;
        m_doc->editBand(m_object, tr("Band height"), [on](const report::Band &b) {
            // A static height (phStatic) is the default.
            if (on)
                b.setProperty("PrintHeight", report::Value::ident("phDynamic"));
            else
                report::removeProperty(*b.object(), "PrintHeight");
        });
    });

    // Both print by default, which the product does not write.
    const auto pageToggle = [this](QCheckBox *box, const char *property, const QString &text) {
        // property and text are captured by value for each box, so the first-page and last-page
        // boxes each write their own property with their own undo text.
        connect(box, &QCheckBox::toggled, this, [this, property, text](bool on) {
            if (!m_doc || !m_object)
                return;
            m_doc->editBand(m_object, text, [on, property](const report::Band &b) {
                if (on)
                    report::removeProperty(*b.object(), property);
                else
                    b.setProperty(property, report::Value::boolean(false));
            });
        });
    };
    pageToggle(m_firstPage, "PrintOnFirstPage", tr("Print on the first page"));
    pageToggle(m_lastPage, "PrintOnLastPage", tr("Print on the last page"));

    // Group
    m_groupSection = section(tr("Group"), form);
    m_groupPipeline = combo("groupPipeline");
    m_groupField = combo("groupField");
    m_keepTogether = new QCheckBox(tr("Keep the group together"));
    m_keepTogether->setObjectName(QStringLiteral("groupKeepTogether"));
    m_newPage = new QCheckBox(tr("Start each group on a new page"));
    m_newPage->setObjectName(QStringLiteral("groupNewPage"));
    form->addRow(tr("Pipeline"), m_groupPipeline);
    form->addRow(tr("Breaks on"), m_groupField);
    form->addRow(m_keepTogether);
    form->addRow(m_newPage);
    layout->addWidget(m_groupSection);
    const auto groupOption = [this](QCheckBox *box, const char *property) {
        connect(box, &QCheckBox::toggled, this, [this, property](bool on) {
            // The group is looked up again from the shown band on each toggle. When no band is
            // shown or the band has no group, the invalid Group makes the toggle do nothing.
            const report::Group g = m_object ? report::Band(m_object).group() : report::Group();
            if (!m_doc || !g)
                return;
            m_doc->editGroup(g.object(), tr("Group"), [property, on](const report::Group &group) {
                // Off is the default, which the product does not write.
                if (on)
                    group.setProperty(property, report::Value::boolean(true));
                else
                    report::removeProperty(*group.object(), property);
            });
        });
    };
    groupOption(m_keepTogether, "KeepTogether");
    groupOption(m_newPage, "NewPage");
    // Picking a pipeline only refills the field list from that pipeline's component name, the
    // first entry of the item data. Nothing is written until a field is chosen.
    connect(m_groupPipeline, &QComboBox::activated, this, [this](int index) {
        fillFields(m_groupPipeline->itemData(index).toStringList().value(0), QString());
    });
    connect(m_groupField, &QComboBox::textActivated, this, [this](const QString &field) {
        const report::Group g = m_object ? report::Band(m_object).group() : report::Group();
        // An empty field text is ignored, so the break is never set to an empty field.
        if (!m_doc || !g || field.isEmpty())
            return;
        // Item data is {componentName, userName}, built in refreshGroup. It is passed with the
        // field as the break's pipeline reference.
        const QStringList ref = m_groupPipeline->currentData().toStringList();
        m_doc->setGroupBreak(g.object(), {ref.value(0), ref.value(1)}, field);
    });

    // Page
    m_pageSection = section(tr("Page"), form);
    m_paper = combo("paper");
    // Each common paper's item data is its index in commonPapers(). Sizes use 'g' with 4
    // significant digits, so 215.9 shows as "215.9" and 210 as "210".
    for (qsizetype i = 0; i < commonPapers().size(); ++i) {
        const Paper &p = commonPapers()[i];
        m_paper->addItem(tr("%1 (%2 × %3 mm)")
                             .arg(p.name, QLocale().toString(umToMm(p.width), 'g', 4),
                                  QLocale().toString(umToMm(p.height), 'g', 4)),
                         int(i));
    }
    // -1 marks Custom. refresh() selects it via findData(-1) when the settings match no common
    // paper.
    m_paper->addItem(tr("Custom"), -1);
    m_pageWidth = mmSpin("pageWidth", 10, 5000);
    m_pageHeight = mmSpin("pageHeight", 10, 5000);
    m_orientation = combo("orientation");
    // The item data is the landscape flag. refresh() chooses the index as landscape ? 1 : 0, which
    // depends on this order.
    m_orientation->addItem(tr("Portrait"), false);
    m_orientation->addItem(tr("Landscape"), true);
    m_columns = new QSpinBox;
    m_columns->setObjectName(QStringLiteral("columns"));
    m_columns->setRange(1, 20);
    m_columns->setKeyboardTracking(false);
    form->addRow(tr("Paper"), m_paper);
    form->addRow(tr("Width"), m_pageWidth);
    form->addRow(tr("Height"), m_pageHeight);
    form->addRow(tr("Orientation"), m_orientation);
    form->addRow(tr("Columns"), m_columns);
    layout->addWidget(m_pageSection);
    // A non-negative index applies that common paper. Custom keeps the current width and height as
    // a custom size, so switching to Custom leaves the page dimensions unchanged.
    connect(m_paper, &QComboBox::activated, this, [this](int index) {
        const int paper = m_paper->itemData(index).toInt();
        editPage("paper", [paper](PageSettings &s) {
            if (paper >= 0)
                s.setPaper(commonPapers()[paper]);
            else
                s.setCustomSize(s.width, s.height);
        });
    });
    // Any width or height edit turns the page into a custom size, keeping the other dimension as
    // it is.
    connect(m_pageWidth, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        editPage("pageWidth", [v](PageSettings &s) { s.setCustomSize(mmToUm(v), s.height); });
    });
    connect(m_pageHeight, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        editPage("pageHeight", [v](PageSettings &s) { s.setCustomSize(s.width, mmToUm(v)); });
    });
    connect(m_orientation, &QComboBox::activated, this, [this](int index) {
        const bool landscape = m_orientation->itemData(index).toBool();
        editPage("orientation", [landscape](PageSettings &s) { s.setLandscape(landscape); });
    });
    connect(m_columns, &QSpinBox::valueChanged, this,
            [this](int n) { editPage("columns", [n](PageSettings &s) { s.columns = n; }); });

    // Margins
    m_marginSection = section(tr("Margins"), form);
    m_marginLeft = mmSpin("marginLeft", 0, 1000);
    m_marginTop = mmSpin("marginTop", 0, 1000);
    m_marginRight = mmSpin("marginRight", 0, 1000);
    m_marginBottom = mmSpin("marginBottom", 0, 1000);
    form->addRow(tr("Left"), m_marginLeft);
    form->addRow(tr("Top"), m_marginTop);
    form->addRow(tr("Right"), m_marginRight);
    form->addRow(tr("Bottom"), m_marginBottom);
    layout->addWidget(m_marginSection);
    // The pointer to member chooses which PageSettings margin is written, so one lambda serves all
    // four spin boxes. The micrometre value is computed before the edit is made.
    const auto marginEdit = [this](QDoubleSpinBox *spin, const char *field, int PageSettings::*m) {
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, field, m](double v) {
            const int um = mmToUm(v);
            editPage(field, [m, um](PageSettings &s) { s.*m = um; });
        });
    };
    marginEdit(m_marginLeft, "marginLeft", &PageSettings::marginLeft);
    marginEdit(m_marginTop, "marginTop", &PageSettings::marginTop);
    marginEdit(m_marginRight, "marginRight", &PageSettings::marginRight);
    marginEdit(m_marginBottom, "marginBottom", &PageSettings::marginBottom);
}

// Every connection from the old document to this panel is dropped. The shown object and the
// gesture are cleared so that no later edit goes to an object of the old document.
void PageBandPanel::setDocument(DesignDocument *doc)
{
    if (m_doc)
        disconnect(m_doc, nullptr, this, nullptr);
    m_doc = doc;
    m_object = nullptr;
    m_gesture.forget();
    if (m_doc) {
        // Undo and redo, and edits from elsewhere (group breaks, the menu).
        connect(m_doc, &DesignDocument::bandsChanged, this, &PageBandPanel::scheduleRefresh);
        // After a layout reset the previously shown object may no longer exist, so the panel is
        // hidden rather than refreshed.
        connect(m_doc, &DesignDocument::layoutReset, this, [this] { showObject(nullptr); });
    }
    showObject(nullptr);
}

// This copy is the source for the pipeline and field combos in refreshGroup and fillFields.
void PageBandPanel::setPipelines(const std::vector<PipelineChoice> &pipelines)
{
    m_pipelines = pipelines;
    scheduleRefresh();
}

// Objects this panel does not handle become null, which hides it. The gesture is forgotten only
// when the object changes, so showing the same object again keeps an ongoing field gesture.
void PageBandPanel::showObject(Object *object)
{
    if (!handles(object))
        object = nullptr;
    if (object != m_object)
        m_gesture.forget();
    m_object = object;
    refresh();
}

void PageBandPanel::scheduleRefresh()
{
    m_refresh.schedule();
}

// Page edits apply only while the report object, the one without a parent, is shown. The panel
// refreshes right away, so picking a common paper immediately disables the width and height boxes
// and shows that paper's size.
void PageBandPanel::editPage(const char *field, const std::function<void(PageSettings &)> &change)
{
    if (!m_doc || !m_object || m_object->parent())
        return;
    PageSettings s = PageSettings::of(report::PageSetup(m_object));
    change(s);
    m_doc->setPageSetup(s, m_gesture.stepFor(*m_doc, field));
    refresh();
}

// Adds the field names of every pipeline choice whose component name matches case-insensitively; a
// name with no match leaves the list empty. The blocker keeps the clear and refill from emitting
// signals to connected slots.
void PageBandPanel::fillFields(const QString &pipelineComponent, const QString &current)
{
    const QSignalBlocker block(m_groupField);
    m_groupField->clear();
    for (const PipelineChoice &c : m_pipelines) {
        if (c.pipeline && c.ref.componentName.compare(pipelineComponent, Qt::CaseInsensitive) == 0)
            m_groupField->addItems(c.pipeline->fieldNames());
    }
    selectOrAdd(m_groupField, current);
}

// Matches the group's pipeline component name case-insensitively against each choice. If several
// match, the last one stays selected. If none matches, a fallback item is added and selected,
// labelled with the pipeline name, else the component name, else "(report's pipeline)", and its
// data is {current, pipeline name}.
void PageBandPanel::refreshGroup()
{
    const report::Group g = report::Band(m_object).group();
    const QString current = g.dataPipeline();
    {
        const QSignalBlocker block(m_groupPipeline);
        m_groupPipeline->clear();
        bool found = false;
        for (const PipelineChoice &c : m_pipelines) {
            m_groupPipeline->addItem(c.ref.userName,
                                     QStringList{c.ref.componentName, c.ref.userName});
            if (current.compare(c.ref.componentName, Qt::CaseInsensitive) == 0) {
                m_groupPipeline->setCurrentIndex(m_groupPipeline->count() - 1);
                found = true;
            }
        }
        if (!found) {
            // The report's own pipeline, or one this form cannot reach.
            const QString shown = !g.dataPipelineName().isEmpty() ? g.dataPipelineName()
                                  : !current.isEmpty()            ? current
                                                                  : tr("(report's pipeline)");
            m_groupPipeline->addItem(shown, QStringList{current, g.dataPipelineName()});
            m_groupPipeline->setCurrentIndex(m_groupPipeline->count() - 1);
        }
    }
    fillFields(current, g.breakName());
    const QSignalBlocker b1(m_keepTogether), b2(m_newPage);
    m_keepTogether->setChecked(g.keepTogether());
    m_newPage->setChecked(g.newPage());
}

// Tells m_refresh that a refresh has happened, then clears the shown object if the document no
// longer has it selected. The panel is hidden whenever no object remains.
void PageBandPanel::refresh()
{
    m_refresh.done();
    // The shown object may have left the tree (a hidden band, an undone group).
    if (m_object && m_doc && !m_doc->isSelected(m_object))
        m_object = nullptr;
    setVisible(m_object != nullptr);
    if (!m_object)
        return;
    const bool isPage = !m_object->parent();
    m_bandSection->setVisible(!isPage);
    m_groupSection->setVisible(!isPage && isGroupBand(m_object));
    m_pageSection->setVisible(isPage);
    m_marginSection->setVisible(isPage);
    if (isPage) {
        m_title->setText(
            tr("<b>%1</b> &mdash; page setup").arg(m_object->nameString().toHtmlEscaped()));
        const PageSettings s = PageSettings::of(report::PageSetup(m_object));
        const Paper *paper = s.paper();
        {
            const QSignalBlocker block(m_paper);
            // The paper's offset within commonPapers() equals the item data set in build(). With
            // no named paper the value is -1, which selects Custom.
            const int data = paper ? int(paper - commonPapers().constData()) : -1;
            m_paper->setCurrentIndex(m_paper->findData(data));
        }
        // Width and height can be edited only for a custom size; a named paper fixes them.
        m_pageWidth->setEnabled(!paper);
        m_pageHeight->setEnabled(!paper);
        setSpin(m_pageWidth, s.width);
        setSpin(m_pageHeight, s.height);
        {
            const QSignalBlocker block(m_orientation);
            m_orientation->setCurrentIndex(s.landscape ? 1 : 0);
        }
        // The value is compared first so an unchanged column count is not written again.
        if (m_columns->value() != s.columns) {
            const QSignalBlocker block(m_columns);
            m_columns->setValue(s.columns);
        }
        setSpin(m_marginLeft, s.marginLeft);
        setSpin(m_marginTop, s.marginTop);
        setSpin(m_marginRight, s.marginRight);
        setSpin(m_marginBottom, s.marginBottom);
        return;
    }
    const report::Band band(m_object);
    m_title->setText(tr("<b>%1</b> &mdash; band").arg(bandCaption(band).toHtmlEscaped()));
    setSpin(m_bandHeight, band.height());
    {
        const QSignalBlocker b1(m_bandVisible), b2(m_dynamicHeight), b3(m_firstPage),
            b4(m_lastPage);
        m_bandVisible->setChecked(band.visible());
        m_dynamicHeight->setChecked(band.dynamicHeight());
        m_firstPage->setChecked(band.printOnFirstPage());
        m_lastPage->setChecked(band.printOnLastPage());
    }
    // Only page header and footer bands show the first-page and last-page rows; setRowVisible
    // hides each whole row, label included.
    const bool pageBand =
        band.kind() == report::BandKind::Header || band.kind() == report::BandKind::Footer;
    m_bandForm->setRowVisible(m_firstPage, pageBand);
    m_bandForm->setRowVisible(m_lastPage, pageBand);
    if (isGroupBand(m_object))
        refreshGroup();
}

// Refreshes first so that the section visibility checked here matches the object now shown.
void PageBandPanel::focusFirstEditor()
{
    refresh();
    if (m_pageSection->isVisible())
        m_paper->setFocus(Qt::OtherFocusReason);
    else if (m_bandSection->isVisible())
        m_bandHeight->setFocus(Qt::OtherFocusReason);
}

} // namespace designer
