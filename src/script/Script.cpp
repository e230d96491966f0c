#include "Script.h"

namespace script {

class ModulePrivate
{
public:
    explicit ModulePrivate(Host &h) : host(h) {}
    Host &host;
};

Module::Module(Host &host) : d(std::make_unique<ModulePrivate>(host)) {}
Module::~Module() = default;

bool Module::addDeclarations(const QString &, Diagnostic *error)
{
    if (error)
        *error = {1, 1, QStringLiteral("não implementado")};
    return false;
}

int Module::addProgram(const QString &, Diagnostic *error)
{
    if (error)
        *error = {1, 1, QStringLiteral("não implementado")};
    return -1;
}

int Module::programCount() const { return 0; }
QString Module::programName(int) const { return {}; }
int Module::parameterCount(int) const { return 0; }

bool Module::call(int, std::vector<Value> &, Diagnostic *error)
{
    if (error)
        *error = {1, 1, QStringLiteral("não implementado")};
    return false;
}

void Module::reset() {}
void Module::setLimits(qint64, int) {}

Diagnostic compileCheck(Host &, const QString &, const QString &)
{
    return {1, 1, QStringLiteral("não implementado")};
}

bool colorConstant(const QString &, qint64 *) { return false; }

} // namespace script
