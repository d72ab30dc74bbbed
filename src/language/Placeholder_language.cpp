// placeholder so the language library is never empty
namespace pendrake_language_unit { int placeholder = 0; }
