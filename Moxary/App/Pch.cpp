// Carries the application's precompiled header.
