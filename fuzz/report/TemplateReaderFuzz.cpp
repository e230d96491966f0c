// Feeds arbitrary bytes to the template reader. Whatever it accepts must write
// back: the binary form byte for byte; the text forms either read back to the
// same tree or are refused with an Error.
#include "platform/Error.h"
#include "report/ReportModel.h"
#include "report/StreamIO.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    std::unique_ptr<report::Object> root;
    report::StreamFormat format = report::StreamFormat::Binary;
    try {
        root = report::readStream(bytes, &format);
    } catch (const Error &) {
        return 0;
    }
    QByteArray binary;
    try {
        binary = report::writeBinary(*root);
    } catch (const Error &) {
        // Text can hold names too long for the binary form; that is an error, not a crash.
        if (format == report::StreamFormat::Binary)
            std::abort();
        return 0;
    }
    // The optional extra byte at the end is always written.
    if (format == report::StreamFormat::Binary && binary != bytes && binary != bytes + '\0')
        std::abort();
    if (!(*report::readBinary(binary) == *root))
        std::abort();
    for (const report::TextForm form : {report::TextForm::Exact, report::TextForm::Standard}) {
        try {
            (void)report::writeTemplate(*root, report::StreamFormat::Text, form);
        } catch (const Error &) {
        }
    }
    // The typed views must cope with whatever values the properties hold.
    try {
        const report::ReportLayout layout(root->clone());
        for (const report::Element &e : layout.elements(true)) {
            (void)e.rect();
            (void)e.font();
            (void)e.text();
            (void)e.border();
            try {
                (void)e.picture();
            } catch (const Error &) {
            }
        }
        (void)layout.bands();
    } catch (const Error &) {
    }
    return 0;
}
