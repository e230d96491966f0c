#pragma once

#include "report/StreamIO.h"

#include <memory>

// What the stream readers hand on while they read, for work that needs no
// tree: one object's header, its properties in order, then its children and
// its end. Converting between the two forms goes through it in one pass.
namespace report {

class ObjectSink
{
public:
    virtual ~ObjectSink() = default;
    // `header` carries the prefix flags, child position, class name and name;
    // its properties and children are empty. `level` is 0 for the root.
    virtual void begin(const Object &header, int level) = 0;
    // A property of the object begun last, before any of its children.
    virtual void property(const Property &p, int level) = 0;
    virtual void end(int level) = 0;
};

// Reads a binary template's bytes into `sink`, with readBinary's checks.
void streamBinary(const QByteArray &bytes, ObjectSink &sink);
// Reads one object in the text form into `sink`, with readText's checks.
// Throws PropertyAfterChild when a property follows a child object: the text
// form allows that order, a one-pass binary writer cannot keep it.
void streamText(const QByteArray &bytes, ObjectSink &sink);
struct PropertyAfterChild
{};

// A sink that writes one of the forms; take() gives the bytes after the root's end.
class StreamWriter : public ObjectSink
{
public:
    virtual QByteArray take() = 0;
};
// `sizeHint`: the expected size of the output, reserved up front.
std::unique_ptr<StreamWriter> binaryWriter(qsizetype sizeHint);
std::unique_ptr<StreamWriter> textWriter(TextForm form, qsizetype sizeHint);

} // namespace report
