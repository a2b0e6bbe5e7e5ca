#pragma once

// The QML modules are static libraries without plugins: a module's types register themselves
// when the module is first imported, provided that the linker kept its registration. A program
// names each module it loads once, at file scope, e.g. JARDIN_IMPORT_QML_MODULE(Jardin_Ui).
// (Static plugins would also work, but every plugin look-up of Qt, for accessibility or the
// platform, reads the metadata of all static plugins again.)
#define JARDIN_IMPORT_QML_MODULE(name)       \
    extern void qml_register_types_##name(); \
    [[gnu::used]] static void (*const jardinQmlModule_##name)() = &qml_register_types_##name;
