#pragma once

namespace orvo::framework {

// Call after the application object exists and before the first window. Where OpenGL is
// only emulated on the CPU (llvmpipe and the like, or none at all), the web views' scene
// graph is drawn with Qt's software renderer instead: emulated GL costs the event-loop
// thread tens of milliseconds per frame of a screen-sized window, and keeps every core busy.
// A backend chosen with QT_QUICK_BACKEND is left as it is.
void prefer_software_scene_graph_without_gpu();

}  // namespace orvo::framework
