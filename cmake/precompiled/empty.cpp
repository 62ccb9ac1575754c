// The one source of a target that only carries precompiled headers for others to reuse.
