// One reader per target (FUZZ_READER_clientdataset / FUZZ_READER_firedac):
// any input must load or end in Error, in both modes.

#include "datasets/DataSet.h"
#include "platform/Error.h"

#include <cstddef>
#include <cstdint>

using namespace datasets;

static DataSet readBytes(const QByteArray &bytes, LoadMode mode)
{
#if defined(FUZZ_READER_clientdataset)
    return readClientDataSetXml(bytes, QStringLiteral("fuzz.xml"), mode);
#else
    return readFireDacXml(bytes, QStringLiteral("fuzz.xml"), mode);
#endif
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        readBytes(bytes, LoadMode::StructureOnly);
    } catch (const Error &) {
    }
    try {
        DataSet ds = readBytes(bytes, LoadMode::Full);
        // Render every value, as the loader reads them.
        for (int row = 0; row < ds.recordCount(); ++row) {
            for (int i = 0; i < ds.fieldDefs().size(); ++i)
                DataSet::displayText(ds.fieldDefs()[i], ds.record(row).value(i));
        }
    } catch (const Error &) {
    }
    return 0;
}
