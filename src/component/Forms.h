#pragma once

#include "component/Component.h"

#include <functional>

// A form as a component container. It holds no widgets: windows that have a
// Qt widget attach it through `widget`.
class TForm : public TComponent
{
public:
    explicit TForm(TComponent *owner);
    ~TForm() override;
    QString className() const override { return QStringLiteral("TForm"); }
    // The Qt window that shows this form, when there is one (opaque here).
    void *widget = nullptr;
};

// The plain invisible form that holds pipelines named by a pipeline list.
class TPipelineForm : public TForm
{
public:
    using TForm::TForm;
};

// A data module: a non-visual container of components.
class TDataModule : public TComponent
{
public:
    using TComponent::TComponent;
    QString className() const override { return QStringLiteral("TDataModule"); }
};

// The application object: owns the forms and data modules and keeps them in
// creation order.
class TApplication : public TComponent
{
public:
    TApplication();
    ~TApplication() override;
    QString className() const override { return QStringLiteral("TApplication"); }

    // Forms owned by the application, in creation order.
    std::vector<TForm *> forms() const;
    std::vector<TDataModule *> dataModules() const;

    QString title;
    // Destroys every owned component (the end of the run).
    void destroyComponents();
};

// The process-wide application object, created on first use.
TApplication &Application();
