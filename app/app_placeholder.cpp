// Keeps the framework library non-empty while it is being built up.
namespace velmora_app_placeholder { int unused = 0; }
