/*
 * Unit tests for the component tree: name validation, names that must be unique within one owner
 * regardless of case, lookup by name, owners deleting what they own, links that are cleared when
 * the linked component is deleted, a pipeline's user name following its name, and the order in
 * which pipelines are searched. Most tests own their components through a stack owner that deletes
 * the heap children on exit. SearchOrder is the exception: it hangs forms off the shared
 * application, so it must call destroyComponents at the end to remove them.
 */
#include "component/Component.h"
#include "component/Data.h"
#include "platform/Error.h"
#include "component/Forms.h"
#include "component/Pipeline.h"

#include <gtest/gtest.h>

namespace {

// Counts its own destruction through a counter the test owns, so a test can tell how many
// components an owner actually deleted.
class Probe : public TComponent
{
public:
    Probe(TComponent *owner, int *deaths) : TComponent(owner), m_deaths(deaths) {}
    ~Probe() override { ++*m_deaths; }

private:
    int *m_deaths;
};

// Returns the message of the Error that setName throws, or an empty string when the name is
// accepted; other exception types are not caught.
QString nameError(TComponent &c, const QString &name)
{
    try {
        c.setName(name);
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(Component, NameRules)
{
    TComponent owner;
    auto *a = new TComponent(&owner);
    auto *b = new TComponent(&owner);
    // Each accepted call renames a, so these three prove only the identifier rules: a leading
    // letter or underscore, later digits, and non-ASCII letters.
    EXPECT_EQ(nameError(*a, "ppLabel1"), QString());
    EXPECT_EQ(nameError(*a, "_x9"), QString());
    EXPECT_EQ(nameError(*a, QStringLiteral("açãoForm")), QString());
    // a keeps ppLabel1 so that b's attempt under another case clashes with it.
    a->setName("ppLabel1");
    const struct
    {
        const char *name;
        const char *message;
    } refused[] = {
        {" ppA", "'' ppA'' is not a valid component name"},
        {"ppA ", "''ppA '' is not a valid component name"},
        {"9a", "''9a'' is not a valid component name"},
        {"a.b", "''a.b'' is not a valid component name"},
        {"PPLABEL1", "A component named PPLABEL1 already exists"},
    };
    // Every refused call must leave b unnamed, which is checked below; leading and trailing spaces
    // are not trimmed, and the refused name appears between doubled single quotes.
    for (const auto &r : refused)
        EXPECT_EQ(nameError(*b, QString::fromUtf8(r.name)), QString::fromUtf8(r.message));
    EXPECT_EQ(b->name(), QString());
    EXPECT_EQ(nameError(*a, "PPlabel1"), QString()); // renaming itself in another case
    // The empty name is accepted even though it is not an identifier, so a component can always be
    // returned to unnamed.
    EXPECT_EQ(nameError(*b, ""), QString());
    // Other owners may reuse a name.
    TComponent other;
    auto *c = new TComponent(&other);
    EXPECT_EQ(nameError(*c, "ppLabel1"), QString());
}

TEST(Component, FindIgnoresCaseAndEmptyFindsNothing)
{
    TComponent owner;
    auto *a = new TComponent(&owner);
    // The unnamed sibling proves that an empty search does not match a component whose name is
    // empty.
    new TComponent(&owner); // unnamed
    a->setName("frmDados");
    EXPECT_EQ(owner.findComponent("FRMDADOS"), a);
    EXPECT_EQ(owner.findComponent(""), nullptr);
    // Only whole names match, so a prefix finds nothing.
    EXPECT_EQ(owner.findComponent("frm"), nullptr);
}

TEST(Component, OwnerDestroysWhatItOwns)
{
    int deaths = 0;
    auto *root = new TComponent;
    auto *child = new Probe(root, &deaths);
    new Probe(child, &deaths);
    new Probe(root, &deaths);
    delete new Probe(root, &deaths); // a deleted child leaves its owner's list
    // One of the four Probes has died so far; root lists child and its other direct Probe, while
    // the grandchild belongs to child, not root.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(root->componentCount(), 2);
    delete root;
    // Deleting root deletes its two direct Probes, and through child the grandchild: 1 + 3 = 4.
    EXPECT_EQ(deaths, 4);
}

TEST(Component, LinksAreClearedWhenTheTargetGoes)
{
    TComponent form;
    auto *pipeline = new TppDBPipeline(&form);
    auto *source = new TDataSource(&form);
    auto *data = new TClientDataSet(&form);
    source->setDataSet(data);
    pipeline->setDataSource(source);
    // Deleting the dataset nulls the source's pointer, and the pipeline, which reaches the data
    // only through the source, is left with no fields.
    delete data;
    EXPECT_EQ(source->dataSet(), nullptr);
    EXPECT_TRUE(pipeline->fields().isEmpty());
    // Deleting the source clears the pipeline's own link to it.
    delete source;
    EXPECT_EQ(pipeline->dataSource(), nullptr);
}

TEST(Pipeline, NameSetsTheUserNameUntilItIsSetApart)
{
    TComponent form;
    auto *p = new TppDBPipeline(&form);
    p->setName("ppClientes");
    EXPECT_EQ(p->userName(), QStringLiteral("ppClientes"));
    // After an explicit setUserName, later renames leave the user name alone.
    p->setUserName("Clientes");
    p->setName("ppOutro");
    EXPECT_EQ(p->userName(), QStringLiteral("Clientes"));
}

TEST(Pipeline, SearchOrder)
{
    TApplication &app = Application();
    auto *reportForm = new TForm(&app);
    reportForm->setName("frmHost");
    auto *otherForm = new TForm(&app);
    otherForm->setName("frmDados");
    auto *module = new TDataModule(&app);
    module->setName("dmDados");

    auto make = [](TComponent *owner, const char *name) {
        auto *p = new TppDBPipeline(owner);
        p->setName(QString::fromLatin1(name));
        return p;
    };
    TComponent templateOwner;
    TppDBPipeline *own = make(&templateOwner, "ppA");
    TppDBPipeline *onHost = make(reportForm, "ppA");
    TppDBPipeline *hostB = make(reportForm, "ppB");
    TppDBPipeline *moduleB = make(module, "ppB");
    TppDBPipeline *moduleC = make(module, "ppC");
    TppDBPipeline *formC = make(otherForm, "ppC");
    TppDBPipeline *formD = make(otherForm, "ppD");
    TppDBPipeline *hidden = make(reportForm, "ppE");
    hidden->setVisible(false);

    // The cases show the search order: pipelines passed as the template's own come first, then the
    // host form, then data modules, then other forms. Names are matched regardless of case, and
    // invisible pipelines are never found.
    EXPECT_EQ(findPipeline("ppa", {own}, reportForm), own);
    EXPECT_EQ(findPipeline("ppa", {}, reportForm), onHost);
    EXPECT_EQ(findPipeline("PPB", {}, reportForm), hostB);
    EXPECT_EQ(findPipeline("ppC", {}, reportForm), moduleC);
    EXPECT_EQ(findPipeline("ppD", {}, reportForm), formD);
    EXPECT_EQ(findPipeline("ppE", {}, reportForm), nullptr);
    EXPECT_EQ(findPipeline("", {}, reportForm), nullptr);
    EXPECT_EQ(findPipeline("ppX", {}, reportForm), nullptr);
    (void)moduleB;
    (void)formC;

    // Seven visible pipelines are reachable, with hidden ppE left out: own, two on the host, two
    // on the module, then two on the other form; indexes 1, 3 and 5 are the first entry of each
    // owner group.
    const auto all = reachablePipelines({own}, reportForm);
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all[0].pipeline, own);
    EXPECT_EQ(all[1].ownerName, QStringLiteral("frmHost"));
    EXPECT_EQ(all[3].ownerName, QStringLiteral("dmDados"));
    EXPECT_EQ(all[5].ownerName, QStringLiteral("frmDados"));
    // The forms were parented to the global application, so they are destroyed here rather than
    // outliving the test.
    app.destroyComponents();
}
