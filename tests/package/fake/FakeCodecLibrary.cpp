// Stand-ins for a codec library that fails the loading checks, built once per defined export set:
// FAKE_CREATE_OBJECT, FAKE_HANDLER_PROPERTY, FAKE_MODULE_PROP (its interface-type answer).

#include <cstdint>

extern "C" {

#ifdef FAKE_CREATE_OBJECT
__attribute__((visibility("default"))) std::int32_t CreateObject(const void *, const void *,
                                                                 void **object)
{
    *object = nullptr;
    return static_cast<std::int32_t>(0x80004005u);
}
#endif

#ifdef FAKE_HANDLER_PROPERTY
__attribute__((visibility("default"))) std::int32_t GetHandlerProperty(std::uint32_t, void *)
{
    return static_cast<std::int32_t>(0x80004005u);
}
#endif

#ifdef FAKE_MODULE_PROP
struct FakePropVariant
{
    std::uint16_t vt;
    std::uint16_t reserved[3];
    std::uint64_t value;
};

__attribute__((visibility("default"))) std::int32_t GetModuleProp(std::uint32_t,
                                                                  FakePropVariant *value)
{
    value->vt = 19; // VT_UI4
    value->value = FAKE_MODULE_PROP;
    return 0;
}
#endif

__attribute__((visibility("default"))) int fakeCodecLibraryMarker()
{
    return 1;
}
}
