/*
 * The application lists its owned forms and data modules by filtering its components with
 * dynamic_cast, which keeps their ownership order. destroyComponents empties it, and Application()
 * is a function-local static built on its first call.
 */
#include "component/Forms.h"

TForm::TForm(TComponent *owner) : TComponent(owner) {}

TForm::~TForm() = default;

TApplication::TApplication() = default;

TApplication::~TApplication() = default;

std::vector<TForm *> TApplication::forms() const
{
    std::vector<TForm *> result;
    for (TComponent *c : components()) {
        if (auto *form = dynamic_cast<TForm *>(c))
            result.push_back(form);
    }
    return result;
}

std::vector<TDataModule *> TApplication::dataModules() const
{
    std::vector<TDataModule *> result;
    for (TComponent *c : components()) {
        if (auto *module = dynamic_cast<TDataModule *>(c))
            result.push_back(module);
    }
    return result;
}

void TApplication::destroyComponents()
{
    while (!components().empty())
        delete components().back();
}

TApplication &Application()
{
    static TApplication application;
    return application;
}
