export function writeRuntimeReport(results, hex) {
    return JSON.stringify(results.map((r) => r.name)) + "\n";
}
