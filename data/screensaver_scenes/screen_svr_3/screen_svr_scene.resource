<resources>
	<resource name="screen_svr_scene" type="resource_scene">
		<geometry name="shade" model="saver.plain" color="0.6 0.2 0.6 1" local="1024 0 0 0 768 0 0 0 1 512 384 0"/>
		<geometry name="lamp" model="saver.plain" color="0.2 0.2 0.2 1" sort="1" local="300 0 0 0 300 0 0 0 1 512 384 0"/>
	</resource>
</resources>
