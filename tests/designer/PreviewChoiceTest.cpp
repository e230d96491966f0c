// The preview opened from the designer window keeps the sample-data choice
// for the rest of the session.
#include "designer/DesignerActions.h"
#include "designer/DesignerWindow.h"
#include "preview/PreviewWindow.h"
#include "WindowSession.h"

namespace {

using PreviewSession = WindowSession;

TEST_F(PreviewSession, TheSampleDataChoiceHoldsForTheNextPreview)
{
    designer::DesignerWindow &w = open();
    // The children are queried anew each time, because every preview is deleted before the next
    // trigger and a kept list would point at a deleted window.
    const auto previews = [&] { return w.findChildren<preview::PreviewWindow *>(); };
    w.actions()->preview->trigger();
    ASSERT_EQ(previews().size(), 1);
    preview::PreviewWindow *first = previews().front();
    const bool initial = first->sampleData();
    first->setSampleData(!initial);
    // Deleting the window ends that preview; the size-1 check after the next trigger shows that a
    // new one took its place.
    delete first;

    w.actions()->preview->trigger();
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews().front()->sampleData(), !initial);
    // Switching back and reopening shows that the latest choice is kept, not merely one toggle.
    previews().front()->setSampleData(initial);
    delete previews().front();

    w.actions()->preview->trigger();
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews().front()->sampleData(), initial);
}

} // namespace
