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

// Upper-cases only the letters a to z.
QString upperAscii(const QString &text);

// True when the text is empty after removing characters with codes up to 32.
bool isBlank(const QString &text);
