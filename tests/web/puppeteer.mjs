// puppeteer-core, from the build tree's node_modules (installed from the lock file).
import {createRequire} from 'node:module';
import path from 'node:path';

const require = createRequire(path.join(process.env.PIVOLETTE_NODE_MODULES, 'x.js'));
export const puppeteer = require('puppeteer-core');
