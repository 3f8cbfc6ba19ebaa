// The SDL input backend; filled in with the window.
