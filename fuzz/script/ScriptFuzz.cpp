// Feeds arbitrary text to the report-code compiler as a program and as module
// declarations, and runs whatever compiles under a small step budget. Errors
// must come back as diagnostics with a position, never as a crash or a hang.
#include "script/Script.h"

#include <cstdlib>

namespace {

// Every name is an object; every property and field reads back its own name.
class FuzzHost : public script::Host
{
public:
    int resolve(const QString &name) const override { return name.size() % 3 == 0 ? 1 : -1; }
    bool get(int, const QStringList &path, script::Value &out, QString &) override
    {
        out = script::Value::fromString(path.join(u'.'));
        return true;
    }
    bool set(int, const QStringList &path, const script::Value &, QString &error) override
    {
        if (path.size() > 1)
            error = QStringLiteral("somente leitura");
        return path.size() <= 1;
    }
    bool getIndexed(int, const QStringList &, const script::Value &index, script::Value &out,
                    QString &) override
    {
        out = index;
        return true;
    }
    void showMessage(const QString &) override {}
};

void checkPosition(const script::Diagnostic &d)
{
    if (d.line < 1 || d.column < 1 || d.message.isEmpty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 16384)
        return 0;
    const QString source = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    FuzzHost host;
    script::Module module(host);
    module.setLimits(20000, 40);
    script::Diagnostic error;
    if (!module.addDeclarations(source, &error))
        checkPosition(error);
    const int p = module.addProgram(source, &error);
    if (p < 0) {
        checkPosition(error);
        return 0;
    }
    std::vector<script::Value> args;
    for (int i = 0; i < module.parameterCount(p); ++i)
        args.push_back(i % 2 ? script::Value::null()
                             : script::Value::fromString(QStringLiteral("12")));
    for (int run = 0; run < 2; ++run) {
        const std::vector<script::Value> before = args;
        if (!module.call(p, args, &error)) {
            checkPosition(error);
            if (!(args == before)) // a failed call writes nothing back
                std::abort();
        }
        module.reset();
    }
    return 0;
}
