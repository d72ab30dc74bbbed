// placeholder so the editor library is never empty
namespace pendrake_editor_unit { int placeholder = 0; }
