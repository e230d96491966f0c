#pragma once

#include <QString>
#include <vector>

// The component layer: objects with an owner that destroys them, and a Name
// that follows the component library's rules. Widget-free.
class TComponent
{
public:
    explicit TComponent(TComponent *owner = nullptr);
    virtual ~TComponent();
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    // The stream class name, e.g. "TppDBPipeline".
    virtual QString className() const { return QStringLiteral("TComponent"); }

    TComponent *owner() const { return m_owner; }
    const QString &name() const { return m_name; }
    // Throws Error "''%s'' is not a valid component name" for a name that is not
    // an identifier, "A component named %s already exists" for a name that
    // another component of the same owner bears (without regard to case).
    virtual void setName(const QString &name);

    const std::vector<TComponent *> &components() const { return m_components; }
    int componentCount() const { return int(m_components.size()); }
    // Owned component by name, without regard to letter case; an empty name finds nothing.
    TComponent *findComponent(const QString &name) const;

    // Asks to be told (notification) when `other` is destroyed.
    void freeNotification(TComponent *other);
    void removeFreeNotification(TComponent *other);

    static bool isValidIdent(const QString &name);

protected:
    // Called when a component this one registered with (or owns) goes away.
    virtual void notification(TComponent *component) { (void)component; }

private:
    void insertComponent(TComponent *component);
    void removeComponent(TComponent *component);

    TComponent *m_owner = nullptr;
    QString m_name;
    std::vector<TComponent *> m_components;
    std::vector<TComponent *> m_notifyOnFree; // both directions, as the VCL keeps them
    bool m_destroying = false;
};

// Casts like Delphi's `is`/`as` through dynamic_cast.
template<typename T>
T *componentAs(TComponent *c)
{
    return dynamic_cast<T *>(c);
}
