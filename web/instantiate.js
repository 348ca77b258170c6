// The program's wasm travels inside the page: it is compiled from those bytes at once, while
// the page loads, rather than fetched back from the page's own data: address and compiled in
// the background, which costs the start-up a third of its time. The browser's own base64
// decoder, where it has one, takes a tenth of the time of the runtime's loop, which runs cold.
// tryParseAsDataURI and wasmBinaryFile are the runtime's own (Emscripten 3.1.6, as Debian
// ships it).
Module['instantiateWasm'] = function (imports, receive) {
  const bytes = Uint8Array.fromBase64
      ? Uint8Array.fromBase64(wasmBinaryFile.slice(wasmBinaryFile.indexOf(',') + 1))
      : tryParseAsDataURI(wasmBinaryFile);
  try {
    const module = new WebAssembly.Module(bytes);
    const instance = new WebAssembly.Instance(module, imports);
    receive(instance, module);
    return instance.exports;
  } catch (refused) {
    if (!(refused instanceof RangeError)) throw refused;
    // A browser that compiles only small modules on the page's own thread.
    WebAssembly.instantiate(bytes, imports).then((result) => receive(result.instance, result.module));
    return {};
  }
};
