#pragma once

// Registers stand-ins for the Windows fonts (Tahoma) when the machine lacks them.
void installFallbackFonts();
