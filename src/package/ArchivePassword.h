#pragma once

#include <QString>

// The archive password of the layout package: the environment
// variable VORN_LAYOUT_PASSWORD when it is set and not empty, otherwise the built-in default of
// 14 lowercase ASCII letters. The same text serves packing and unpacking. Never print, log or
// show it.
QString archivePassword();
