/*
 * Loads a template into a new report, opens the designer on it with a fixed window size and no
 * preference file, and saves a picture of the window as PNG. Instead of waiting for the user, the
 * modal override selects a few components, lets pending events run and grabs the window; ShowModal
 * then closes it. Returns false when loading throws or the PNG cannot be saved.
 */
#include "designer/TppDesigner.h"

#include "designer/DesignCanvas.h"
#include "designer/core/DesignDocument.h"
#include "designer/DesignerWindow.h"
#include "reportcomponent/Report.h"

#include <QCoreApplication>
#include <QPixmap>

bool renderDesignerScreenshot(const QString &templatePath, const QString &pngPath, QSize size,
                              Dialogs &dialogs)
{
    // The report and the designer are both created with `owner` as their owner.
    TComponent owner;
    auto *report = new TppReport(&owner);
    report->Template.FileName = templatePath;
    try {
        report->Template.LoadFromFile();
    } catch (const std::exception &) {
        return false;
    }
    auto *designer = new TppDesigner(&owner, dialogs);
    designer->setReport(report);
    designer->ShowData = false;
    designer->Position = TppDesigner::poDesigned;
    designer->WindowState = TppDesigner::wsNormal;
    designer->WindowLeft = 0;
    designer->WindowTop = 0;
    designer->WindowWidth = size.width();
    designer->WindowHeight = size.height();
    designer->IniStorageName.clear(); // neither read nor write the user's preferences

    bool saved = false;
    // Captures by reference; it runs inside ShowModal below, while `saved` and `size` are still
    // alive.
    designer->modalOverride = [&](TppDesigner &d) {
        designer::DesignerWindow *w = d.designerWindow();
        w->resize(size);
        // Show a selection, as a user at work sees the page.
        designer::DesignDocument *doc = d.document();
        // Three components of the first band that has them (else two).
        for (std::size_t want : {3u, 2u}) {
            for (const report::Band &band : doc->layout().bands()) {
                const std::vector<report::Element> elements = band.elements();
                // Once one band has been selected the selection is no longer empty, so every later
                // band, and the whole pass for two, is skipped.
                if (elements.size() < want || !doc->selection().isEmpty())
                    continue;
                QList<report::Object *> picked;
                for (std::size_t i = 0; i < want; ++i)
                    picked << elements[elements.size() - want + i].object();
                doc->setSelection(picked);
            }
        }
        // Three rounds let pending layout and paint events run, so the grab shows the selection.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        saved = w->grab().save(pngPath, "PNG");
    };
    designer->ShowModal();
    return saved;
}
