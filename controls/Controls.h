#pragma once
// Registers the controls of this folder, so layouts can name them and screen
// readers see them: TOButton with the class registry, and its accessible
// interface (a push button named by its caption, the default one while it
// acts as the default). The program block calls it at start-up, before the
// first layout is read.
void RegisterControls();
