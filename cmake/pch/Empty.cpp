// The only source of the targets that compile the shared precompiled headers
// (cmake/PrecompiledHeaders.cmake): nothing of its own, the headers are what it is built for.
