#pragma once

// Makes the application object that windows need, on the offscreen
// platform, once for the process.
void ensureOffscreenApplication();
