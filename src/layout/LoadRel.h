#pragma once

#include <QString>

class TComponent;

// Builds the data pipelines of an unpacked layout from its descriptor files
// (header, pipeline list, one dataset file per pipeline) and names the
// template file.
class TLoadRel
{
public:
    // Reads the layout in `Path` (ending in a separator). Pipelines, datasets
    // and data sources go to `F` or to the pipeline forms the list names.
    // Returns the template's path. Throws Error on any failure; nothing
    // built before the failure is rolled back.
    QString LoadRel(TComponent *F, const QString &Path);

    // The report title read by the last load.
    QString NomeRel() const { return NomeRelatorio; }

private:
    QString NomeRelatorio;
};

// What a folder holds of a layout: checked on an unpacked package before it
// replaces the working folder.
struct LayoutContents
{
    enum Status {
        Whole,          // header, pipeline list and every dataset file it names
        NoHeader,       // no CABREL.XML
        ImportPackage,  // the header and a template only, as the generate command packs them
        NoPipelineList, // the pipeline list the header names is missing
        NoDataset,      // a dataset file the list names is missing
        Unreadable,     // the header, the pipeline list or the template cannot be read
        DamagedTemplate, // the template is there but does not read whole as a report
    };
    LayoutContents() = default;
    LayoutContents(Status s, QString name, QString why = {})
        : status(s), file(std::move(name)), detail(std::move(why))
    {}

    Status status = Whole;
    QString file;   // the missing or unreadable file's name
    QString detail; // DamagedTemplate: the reader's message
};

// Checks the descriptor files in `folder` (ending in a separator) as the loader
// will read them, and the template as the design run will read it; dataset
// files are only looked for, not read. A missing template passes (the design
// run starts on the default layout). Never throws.
LayoutContents checkLayoutFolder(const QString &folder);

// Upper-cases only the letters a to z.
QString upperAscii(const QString &text);

// True when the text is empty after removing characters with codes up to 32.
bool isBlank(const QString &text);
