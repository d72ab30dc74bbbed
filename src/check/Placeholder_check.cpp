// placeholder so the check library is never empty
namespace pendrake_check_unit { int placeholder = 0; }
